#pragma once

// The screens are content; the app only asks for them to be registered.
#include "content/RegisterScreens.h"
