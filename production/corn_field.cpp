// CornField has no behaviour of its own beyond its crop values (see corn_field.h).
#include "production/corn_field.h"
