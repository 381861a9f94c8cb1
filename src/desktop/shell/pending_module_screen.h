#pragma once

#include "desktop/shell/desktop_frame.h"
