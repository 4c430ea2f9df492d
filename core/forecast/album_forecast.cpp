#include "core/forecast/album_forecast.h"
