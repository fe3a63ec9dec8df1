#include "tests/support/debug_output.h"

namespace pntest {
namespace {

DebugOutput* g_capture = nullptr;
using WideFn = void(WINAPI*)(LPCWSTR);
using NarrowFn = void(WINAPI*)(LPCSTR);
WideFn g_wide = nullptr;
NarrowFn g_narrow = nullptr;

std::wstring FromAnsi(const char* text) {
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 1) return {};
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), n);
    out.resize(static_cast<std::size_t>(n - 1));
    return out;
}

}  // namespace

DebugOutput::DebugOutput(HMODULE module)
    : wide_(module, "kernel32.dll", "OutputDebugStringW", reinterpret_cast<void*>(&WideHook)),
      narrow_(module, "kernel32.dll", "OutputDebugStringA", reinterpret_cast<void*>(&NarrowHook)) {
    g_wide = reinterpret_cast<WideFn>(wide_.original());
    g_narrow = reinterpret_cast<NarrowFn>(narrow_.original());
    g_capture = this;
}

DebugOutput::~DebugOutput() {
    if (g_capture == this) g_capture = nullptr;
}

std::vector<std::wstring> DebugOutput::Containing(const std::wstring& part) const {
    std::vector<std::wstring> found;
    for (const std::wstring& line : lines_)
        if (line.find(part) != std::wstring::npos) found.push_back(line);
    return found;
}

void DebugOutput::Add(std::wstring text) {
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    lines_.push_back(std::move(text));
}

void WINAPI DebugOutput::WideHook(LPCWSTR text) {
    if (g_capture && text) g_capture->Add(text);
    if (g_wide) g_wide(text);
}

void WINAPI DebugOutput::NarrowHook(LPCSTR text) {
    if (g_capture && text) g_capture->Add(FromAnsi(text));
    if (g_narrow) g_narrow(text);
}

}  // namespace pntest
