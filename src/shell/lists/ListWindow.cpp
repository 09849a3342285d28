#include "shell/lists/ListWindow.h"
