#include "core/collection/picture_text.h"
