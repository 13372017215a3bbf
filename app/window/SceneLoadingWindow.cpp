#include "app/window/SceneLoadingWindow.h"
