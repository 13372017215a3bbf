#include "app/guide/GuideWindow.h"
