#pragma once

#include <QRegularExpression>
#include <QUrl>

#include <QCoro/QCoroTask>

#include "json.h"
