#pragma once

#include <QtGui>

#include "logic.h"
