#include "core/collection/friend_swap.h"
