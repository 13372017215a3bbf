#include "app/window/AppPlayWindow.h"
