// RELog: one captured log message, as the editor's log window lists it.
#pragma once

#include <string>

enum class RELogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct RELog {
    RELogType LType = RELogType::Log;
    std::string Message;
};
