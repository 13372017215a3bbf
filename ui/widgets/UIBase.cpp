#include "ui/widgets/UIBase.h"
