#include "app/boot/AppBoot.h"
