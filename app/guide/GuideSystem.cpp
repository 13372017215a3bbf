#include "app/guide/GuideSystem.h"
