#include "core/forecast/rarity_test.h"
