#include "controls/LabelStatic.h"
