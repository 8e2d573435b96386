// The logging category that the communication module and its parts write to.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCommunication)
