#include "app/window/ReadQuitWindow.h"
