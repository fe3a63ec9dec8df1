// The host services bridge, called directly with the stand-in host's
// callbacks: buffer ownership, variable names, ANSI conversion, object lookup.
#include "demo/stand_in_host.h"
#include "host/host_bridge.h"
#include "host/module_state.h"
#include "host/trace.h"
#include "tests/support/call_log.h"
#include "tests/support/check.h"
#include "tests/support/core_host.h"

#include <cstring>
#include <vector>

namespace {

bool IsLiveGlobal(const void* p) { return GlobalFlags(GlobalHandle(p)) != GMEM_INVALID_HANDLE; }

}  // namespace

TEST(variable_names_are_bracketed_once) {
    host::StandInHost h;
    pntest::ConnectHost();
    pn::SetHostVar(L"Answer", L"1");
    ok(h.Variable("[Answer]") == "1", "unbracketed name set '%s'", h.Variable("[Answer]").c_str());
    pn::SetHostVar(L"[Answer]", L"2");
    // A size of 1 shows that both spellings reached the same variable.
    ok(h.Variable("[Answer]") == "2" && h.variables.size() == 1, "bracketed name reached another variable");
    pn::SetHostVar(L"", L"e");
    ok(h.variables.count("[]") == 1, "empty name did not arrive as []");
    // The leading bracket alone decides: this name lacks the closing one and still passes through
    // as it is.
    pn::SetHostVar(L"[Open", L"o");
    ok(h.variables.count("[Open") == 1, "a name starting with [ was changed");

    ok(pn::GetHostVar(L"Answer") == L"2", "GetHostVar of a set variable");
    ok(pn::GetHostVar(L"Nobody") == L"", "GetHostVar of an unanswered variable is not empty");
    // The empty result comes from a real query, and the logged name shows that reading adds
    // brackets just as writing does.
    ok(!h.calls.empty() && h.calls.back() == "GetVar [Nobody]", "last call '%s'", h.calls.back().c_str());
    pntest::DisconnectHost();
}

TEST(missing_services_do_nothing) {
    host::StandInHost h;
    // Disconnecting first makes the test independent of what ran before; h is here only for its
    // call log, which must stay empty.
    pntest::DisconnectHost();
    pn::SetHostVar(L"x", L"1");
    pn::RunHostScript(L"GoSub \"Sub\"");
    ok(pn::GetHostVar(L"x").empty(), "GetHostVar without GetVar");
    ok(pn::GetObjectHWND(L"Rect1") == nullptr, "GetObjectHWND without nbInterface");
    ok_calls("without registered services", h.calls, {});
}

// The literal is split after \x4E2D because the following b is a hex digit and would otherwise
// become part of the escape.
TEST(ansi_conversion_uses_the_default_character) {
    host::StandInHost h;
    pntest::ConnectHost();
    // U+4E2D has no counterpart (and no best fit) in the Western code pages;
    // é does exist in them.
    pn::SetHostVar(L"v", L"a\x4E2D" L"b\xE9");
    const std::string value = h.Variable("[v]");
    ok(value.size() == 4 && value[0] == 'a' && value[1] == '?' && value[2] == 'b',
       "value arrived as '%s'", pntest::Show(value).c_str());
    // Only code page 1252 is held to 0xE9, as others may encode the letter differently. The cast
    // matters where char is signed, since the byte would then compare as negative.
    ok(GetACP() != 1252 || static_cast<unsigned char>(value[3]) == 0xE9, "e acute arrived as 0x%02X",
       static_cast<unsigned char>(value[3]));
    pn::RunHostScript(L"GoSub \"\x4E2D\"");
    ok(!h.scripts.empty() && h.scripts.back() == "GoSub \"?\"", "script line '%s'", h.scripts.back().c_str());
    pntest::DisconnectHost();
}

TEST(object_lookup_in_both_answer_styles) {
    host::StandInHost h;
    pntest::ConnectHost();
    h.CreatePage(300, 200);
    HWND rect = h.AddRectangle("RectangleOne", 10, 10, 100, 80);

    // Both styles must give the same two results: the real window for a known name and null for an
    // unknown one.
    h.lookupStyle = host::LookupStyle::WriteOver;
    ok(pn::GetObjectHWND(L"RectangleOne") == rect, "write-over answer");
    ok(pn::GetObjectHWND(L"NoSuchRectangle") == nullptr, "unknown name (write-over)");

    h.lookupStyle = host::LookupStyle::OwnBuffer;
    ok(pn::GetObjectHWND(L"RectangleOne") == rect, "own-buffer answer");
    ok(pn::GetObjectHWND(L"NoSuchRectangle") == nullptr, "unknown name (own buffer)");
    pntest::DisconnectHost();
}

// The host that answers in its own buffer keeps the plug-in's name buffer:
// the plug-in must free neither. When the host wrote over the name, the buffer
// is the plug-in's to free.
namespace {
// The callback is a plain function pointer with no context argument, so the test and
// RecordingLookup share these globals.
char* g_seenName = nullptr;
char* g_answer = nullptr;
bool g_ownStyle = false;

// The cell works both ways: it arrives pointing to the name, and the answer either replaces that
// pointer or overwrites the text behind it.
int WINAPI RecordingLookup(int request, char** cell) {
    // Must be saved before the cell is replaced, or the address of the name buffer would be lost.
    g_seenName = *cell;
    if (g_ownStyle) {
        g_answer = static_cast<char*>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 16));
        std::strcpy(g_answer, "$1234");
        *cell = g_answer;
    } else {
        // Needs room for five bytes with the terminator, which the 14-character name used in the
        // test provides.
        std::strcpy(*cell, "4660");
    }
    return request;
}
}  // namespace

// Both styles answer with the same number, since $1234 in hex is 4660 in decimal.
TEST(lookup_buffer_ownership) {
    pn::Module().Host.nbInterface = &RecordingLookup;
    g_ownStyle = true;
    ok(reinterpret_cast<UINT_PTR>(pn::GetObjectHWND(L"SomeLongerName")) == 0x1234, "hex answer in own buffer");
    ok(IsLiveGlobal(g_seenName), "the plug-in freed the name buffer the host took");
    ok(IsLiveGlobal(g_answer), "the plug-in freed the host's answer buffer");
    // In this style both blocks are left to the host, whose part the test plays, so it frees them
    // once the checks are done.
    GlobalFree(g_seenName);
    GlobalFree(g_answer);

    g_ownStyle = false;
    ok(reinterpret_cast<UINT_PTR>(pn::GetObjectHWND(L"SomeLongerName")) == 4660, "decimal answer written over");
    ok(!IsLiveGlobal(g_seenName), "the plug-in kept its own buffer after the host wrote over it");
    pntest::DisconnectHost();
}

namespace {
std::vector<std::wstring> g_trace;
void RecordTrace(const std::wstring& line) { g_trace.push_back(line); }
}  // namespace

TEST(write_param_string_replaces_cells) {
    host::ParamBlock params({"old text", ""});
    params.SetNull(1);
    g_trace.clear();
    pn::SetTraceSink(&RecordTrace);
    pn::WriteParamString(params.data(), 0, L"new text");
    ok(params.text(0) == "new text", "cell 0 holds '%s'", params.text(0).c_str());
    // The new block may reuse the old address, so the trace tells what was freed.
    ok(g_trace.size() == 2 && g_trace[1] == L"WriteParamString[0] old freed OK", "%zu trace lines", g_trace.size());
    // Emptied so that a line seen after the next write can only come from that write.
    g_trace.clear();
    pn::WriteParamString(params.data(), 1, L"from nothing");
    ok(g_trace.empty(), "a 0 cell was freed");
    pn::SetTraceSink(nullptr);
    ok(params.text(1) == "from nothing", "a 0 cell got '%s'", params.text(1).c_str());
    // The text has 12 characters and a terminator, hence 13 bytes; GlobalSize may report more than
    // was asked for.
    ok(GlobalSize(GlobalHandle(params.cell(1))) >= 13, "new text is not a GlobalAlloc block");
    ok(pn::ReadParamString(params.data(), 1) == L"from nothing", "ReadParamString after write");
    params.SetNull(0);
    ok(pn::ReadParamString(params.data(), 0).empty(), "a 0 cell reads as empty text");
}

TEST(subroutine_names_that_could_escape_the_quotes_are_not_sent) {
    host::StandInHost h;
    pntest::ConnectHost();
    // A quote would end the quoted name in the GoSub line, and a line break would start another
    // script line. U+FF02 is a full-width quotation mark, which best-fit conversion to ANSI can
    // turn into a plain quote.
    struct Case {
        const wchar_t* name;
        bool sent;
    } cases[] = {
        {L"ShowDetails", true}, {L"Sub with spaces", true}, {L"", false},      {L"a\"b", false},
        {L"a\nb", false},       {L"a\rb", false},           {L"a\tb", false},  {L"x\x7F", false},
        {L"\x2028", false},     {L"\xFF02x", false},        {L"\x85", false},
    };
    for (const Case& c : cases) {
        h.calls.clear();
        const bool sent = pn::CallHostSubroutine(L"[pnClickedBlock]", L"B", c.name);
        ok(sent == c.sent, "name '%s': sent %d, expected %d", pntest::Show(std::wstring(c.name)).c_str(), sent, c.sent);
        // An accepted name costs two calls, the variable and the script. A refused one must cost
        // none, so the variable is not set either.
        ok(c.sent ? h.calls.size() == 2 : h.calls.empty(), "name '%s': %zu host calls",
           pntest::Show(std::wstring(c.name)).c_str(), h.calls.size());
    }
    h.calls.clear();
    pn::CallHostSubroutine(L"[pnClickedBlock]", L"Logo", L"OpenLogo");
    // The variable comes first so that the subroutine already finds the block name in it.
    ok_calls("OpenLogo", h.calls, {"SetVar [pnClickedBlock]=Logo", "Script GoSub \"OpenLogo\""});
    pntest::DisconnectHost();
}
