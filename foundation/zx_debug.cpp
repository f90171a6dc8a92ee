/*
 * Formats exceptions as text and sends them to the engine log. DumpException logs the message,
 * then the full report of the outer exception, then that of one nested exception if there is one.
 */
#include "foundation/zx_debug.h"

#include "engine/core/log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {
// Because std::exception is polymorphic, typeid names the type actually thrown. The demangled name
// is allocated with malloc, hence std::free; if demangling fails, the raw name is used.
std::string typeName(const std::exception& ex) {
    const char* raw = typeid(ex).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(raw);
}
} // namespace

void ZXDebug::LogNetworkAction(std::string_view output, bool error) {
    if (!error) return;
    std::string text = "[Network]";
    text.append(output);
    engine::Log::warning(text);
}

std::string ZXDebug::ExceptionInfo(const std::exception& ex) {
    // We have no module, stack trace or raising function for a C++ exception: those lines stay empty.
    std::string text;
    text += "Message: " + std::string(ex.what()) + "\n";
    text += "Message: " + std::string(ex.what()) + "\n";
    text += "Exception Type: " + typeName(ex) + "\n";
    text += "Source: \n";
    text += "StrackTrace: \n";
    text += "TargetSite: ";
    return text;
}

void ZXDebug::WriteExceptionInfo(const std::exception& ex) {
    engine::Log::error(ExceptionInfo(ex));
}

void ZXDebug::DumpException(const std::exception& ex) {
    engine::Log::exception(ex.what());
    engine::Log::warning("--------- Outer Exception Data ---------");
    WriteExceptionInfo(ex);
    // Rethrowing is how the inner exception is reached by type. Only one level is unwrapped, and
    // an inner object not derived from std::exception gets no report.
    if (auto nested = dynamic_cast<const std::nested_exception*>(&ex); nested && nested->nested_ptr()) {
        try {
            std::rethrow_exception(nested->nested_ptr());
        } catch (const std::exception& inner) {
            engine::Log::warning("--------- Inner Exception Data ---------");
            WriteExceptionInfo(inner);
        } catch (...) {
        }
    }
}
