#include "core/collection/layout.h"
