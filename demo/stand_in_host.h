// A stand-in for the authoring application that loads Panelora.dll: it loads
// the library by name, answers the plug-in's callbacks, keeps host variables,
// owns parameter arrays of GlobalAlloc'd ANSI texts, resolves object names to
// window handles, and shows a page window with named rectangles. The tests and
// the demo program both drive the plug-in through it.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace host {

struct RegisteredAction {
    int id = 0;
    std::string name;
    std::string hint;
    std::vector<unsigned char> types;
    int fifth = -1;  // the value passed between the type codes and the count
    int count = 0;
};

// How the page and its rectangle objects paint their colour, each a form
// real windows use: in WM_ERASEBKGND; in WM_PAINT, with the same painting
// answering WM_PRINTCLIENT, as a window that can be printed does; or in
// WM_PAINT into its own context only, which no print can ask for.
enum class PaintForm { Erase, Paint, PaintOnly };

// The colour of a see-through rectangle: it has the page paint itself into
// the rectangle's context, as see-through controls do.
constexpr COLORREF kSeeThrough = CLR_INVALID;

// How a page or rectangle of the stand-in host paints from now on.
void SetPaintForm(HWND wnd, PaintForm form);

// How the host answers an object lookup: the handle's decimal text written
// over the name in the plug-in's buffer, or a buffer of the host's own put in
// place of the pointer.
enum class LookupStyle { WriteOver, OwnBuffer };

// One action's parameter array, owned by the host as the real one is: every
// cell a GlobalAlloc'd ANSI text or 0. Cells may be replaced by the plug-in at
// design time; whatever the cells hold at the end is freed here.
class ParamBlock {
public:
    ParamBlock() = default;
    explicit ParamBlock(const std::vector<std::string>& texts);
    ~ParamBlock();
    ParamBlock(const ParamBlock&) = delete;
    ParamBlock& operator=(const ParamBlock&) = delete;

    void SetNull(int index);
    void Set(int index, const std::string& text);
    char** data() { return cells_.data(); }
    char* cell(int index) const { return cells_[static_cast<std::size_t>(index)]; }
    std::string text(int index) const;
    int size() const { return static_cast<int>(cells_.size()); }

private:
    std::vector<char*> cells_;
};

class StandInHost {
public:
    StandInHost();
    ~StandInHost();
    StandInHost(const StandInHost&) = delete;
    StandInHost& operator=(const StandInHost&) = delete;

    // The one host of this process: its callbacks have no context argument.
    static StandInHost* Current();

    bool Load(const std::wstring& dllPath = L"Panelora.dll");
    void Unload();
    HMODULE module() const { return module_; }
    FARPROC Export(const char* name) const;

    // Entry points, called as the host calls them.
    int Init(HWND hostWindow, bool wantTexts = true);
    int RegisterAll(bool withAddAction = true);
    int RegisterPlugIn(bool withAddAction, bool withVariables);
    int RegisterInterface();
    int RegisterScripts();
    int Message(int code);
    int Exec(int id, ParamBlock& params);
    int Exec(int id, const std::vector<std::string>& params);
    int Edit(int id, ParamBlock& params);

    // The page: a top-level window with named child rectangles, each
    // painting its colour (or kSeeThrough) in `paintForm` as it is when the
    // window is made.
    HWND CreatePage(int width, int height, COLORREF color = RGB(240, 240, 240), const wchar_t* title = L"Page");
    HWND AddRectangle(const std::string& name, int x, int y, int width, int height,
                      COLORREF color = RGB(255, 255, 255));
    void DestroyPage();
    // The host removes one object from its page (as when a page is left).
    void DestroyRectangle(const std::string& name);
    HWND page() const { return page_; }
    HWND Object(const std::string& name) const;
    void ForgetObject(const std::string& name);

    // What the plug-in told the host.
    std::wstring title, author, description;
    std::vector<RegisteredAction> actions;
    std::vector<std::string> calls;  // one line per callback, in order
    std::vector<std::string> scripts;
    std::map<std::string, std::string> variables;  // by bracketed name

    // Behaviour of the callbacks.
    LookupStyle lookupStyle = LookupStyle::WriteOver;
    PaintForm paintForm = PaintForm::Erase;
    std::function<void(const std::string& line)> onScript;  // runs inside the script call

    std::string Variable(const std::string& bracketedName) const;

    // Callbacks (stdcall, 32-bit arguments).
    static int WINAPI AddActionCallback(int id, const char* name, const char* hint, const unsigned char* types,
                                        int fifth, int count);
    static int WINAPI GetVarCallback(const char* name, char** resultCell);
    static int WINAPI SetVarCallback(const char* name, const char* value);
    static int WINAPI InterfaceCallback(int request, char** cell);
    static int WINAPI ScriptCallback(const char* line);

private:
    HMODULE module_ = nullptr;
    HWND page_ = nullptr;
    std::map<std::string, HWND> objects_;
    std::deque<std::string> answers_;      // GetVar answers, kept as the host keeps them
    std::vector<HGLOBAL> ownedGlobals_;    // lookup buffers of the last lookup that became the host's
};

// Dispatches this thread's messages for `ms` milliseconds (at least once),
// waking for new input rather than sleeping blindly.
void PumpMessages(DWORD ms);

// Ready-made: load, initialise and register everything; the usual start of a test.
bool StartHost(StandInHost& h, const std::wstring& dllPath = L"Panelora.dll");

}  // namespace host
