#pragma once

#include <QtWidgets>

#include "logic.h"
