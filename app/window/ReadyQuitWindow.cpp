#include "app/window/ReadyQuitWindow.h"
