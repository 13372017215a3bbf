#include "app/window/WebBroserWindow.h"
