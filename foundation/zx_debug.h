// ZXDebug: the shared debug facade. Its channels are silent, except network errors, which print as a
// warning starting "[Network]"; exceptions are dumped as error reports.
#pragma once

#include <exception>
#include <string>
#include <string_view>

class ZXDebug {
public:
    static void Log(std::string_view) {}
    static void LogUIAction(std::string_view) {}
    static void LogIOAction(std::string_view) {}
    static void LogUnitTest(std::string_view) {}
    static void LogNetworkAction(std::string_view) {}
    static void LogNetworkAction(std::string_view output, bool error);

    // The failure, the outer report and, when the failure was raised while handling another
    // (std::throw_with_nested), the inner report.
    static void DumpException(const std::exception& ex);
    static void WriteExceptionInfo(const std::exception& ex);
    static std::string ExceptionInfo(const std::exception& ex);
};
