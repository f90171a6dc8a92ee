#include "engine/prefs/prefs.h"
