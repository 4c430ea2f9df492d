#include "core/store/album_store.h"
