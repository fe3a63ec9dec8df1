#include "demo/page_script.h"

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace demo {
namespace {

std::string Trim(const std::string& s) {
    // Text made up of nothing but these characters has no first position, so it returns empty
    // before substr could be given npos.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> Words(const std::string& s) {
    // Stream extraction skips runs of white space, so the result holds no empty words and the
    // original spacing is lost.
    std::istringstream in(s);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// A parameter keeps its spaces only inside double quotes: "  B " is the
// text two spaces, B, space.
std::string Parameter(const std::string& raw) {
    std::string p = Trim(raw);
    // The size test keeps a single quote character from counting as both its opening and its
    // closing mark.
    if (p.size() >= 2 && p.front() == '"' && p.back() == '"') p = p.substr(1, p.size() - 2);
    return p;
}

// Parser and runner both ask this, so a line whose parameters were split at bars is also the kind
// that is run as an action. The bare word "pn" does not count, as at least one character must
// follow.
bool IsActionName(const std::string& word) { return word.size() > 2 && word.compare(0, 2, "pn") == 0; }

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not replaced again. The searched text must not be empty, because an empty one is found at
    // every position and the loop would not end.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

std::string Narrow(const std::wstring& w) {
    // The length -1 makes the count include the terminator. If the conversion fails, n is 0, the
    // buffer is one zero byte and the result is an empty string.
    const int n = WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, out.data(), n, nullptr, nullptr);
    // Cuts off the terminator that the conversion wrote inside the string, so that later appends
    // follow the visible text.
    out.resize(std::strlen(out.c_str()));
    return out;
}

// The reverse of Narrow, with the same two steps: ask for the size, convert, then drop the
// terminator.
std::wstring Widen(const std::string& s) {
    const int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, out.data(), n);
    out.resize(std::wcslen(out.c_str()));
    return out;
}

bool ReadInt(const std::string& s, int* out) {
    // strtol would report 0 for empty text and stop at its terminator, which the test below takes
    // for success.
    if (s.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // Anything left after the digits rejects the whole word: "12" gives 12, while "12px" fails and
    // leaves the output untouched.
    if (*end) return false;
    *out = static_cast<int>(v);
    return true;
}

// "RRGGBB", red first, as the content text writes colours.
bool ReadColor(const std::string& s, COLORREF* out) {
    // Checked before converting, because strtoul alone would also accept a sign, leading spaces or
    // a "0x" prefix.
    if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    // "FF8000" becomes 0xFF8000, which the shifts split into 255, 128 and 0. RGB then stores red
    // in the lowest byte, the reverse of the pixel order used by the painters.
    const unsigned long v = std::strtoul(s.c_str(), nullptr, 16);
    *out = RGB((v >> 16) & 255, (v >> 8) & 255, v & 255);
    return true;
}

// ---- Pictures the demo draws itself --------------------------------------

unsigned Pixel(double r, double g, double b) {
    // Clamps before the cast, since converting a negative or too large double to an integer type
    // could give an undefined result. Fractions are cut off, not rounded.
    const auto c = [](double v) { return static_cast<unsigned>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(b);
}

// Blends each colour channel in a straight line: t = 0 gives a, t = 1 gives b. For channels 27 and
// 255 at t = 0.5 the result is 141. The alpha of the inputs is ignored, as Pixel sets full
// opacity.
unsigned Mix(unsigned a, unsigned b, double t) {
    const auto ch = [&](int shift) {
        return ((a >> shift) & 255) * (1 - t) + ((b >> shift) & 255) * t;
    };
    return Pixel(ch(16), ch(8), ch(0));
}

// A sky going from deep blue to orange, a sun and two hills.
unsigned Sunrise(int x, int y, int w, int h) {
    // Dividing as double matters: y is below h, so an integer division would give 0 for every row.
    const double t = static_cast<double>(y) / h;
    unsigned c = Mix(0xFF1B2A6B, 0xFFFFA24A, t);
    // The sun's centre and radius are fractions of the picture size, so the scene scales. The
    // radius follows the height alone, which keeps the disc round in wide pictures.
    const double dx = x - w * 0.62, dy = y - h * 0.58, sun = h * 0.16;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Outside the disc a glow is laid over the sky. Its weight falls from 0.45 at the rim to 0 at
    // 1.8 radii, where (d - sun) equals sun * 0.8, so it ends without an edge.
    if (d < sun) c = Mix(0xFFFFF3B0, 0xFFFFD15A, d / sun);
    else if (d < sun * 1.8) c = Mix(c, 0xFFFFE08A, 0.45 * (1 - (d - sun) / (sun * 0.8)));
    // The hills come last because they cover the sun. With h = 100 and x = 0.62 w the far hill
    // starts near row 70.7, while the disc reaches down to row 74.
    const double hill1 = h * (0.78 - 0.10 * std::sin(x * 3.1 / w + 0.4));
    const double hill2 = h * (0.88 - 0.07 * std::sin(x * 5.3 / w + 1.9));
    // The nearer hill is tested first, since a row below its edge can also lie below the far
    // hill's edge.
    if (y > hill2) c = 0xFF1F5130;
    else if (y > hill1) c = 0xFF2F7A45;
    return c;
}

// Square tiles in four colours with a light grout.
unsigned Tiles(int x, int y, int, int) {
    const int size = 32;
    // The first two columns and rows of each 32-pixel cell are grout, which leaves a tile of 30 by
    // 30 pixels.
    if (x % size < 2 || y % size < 2) return 0xFFF4F1EA;
    static const unsigned colours[] = {0xFF2B7A9B, 0xFFE0A43A, 0xFFC2534B, 0xFF5B8F5A};
    // One step right moves one colour on and one step down moves two, so tiles that share a side
    // differ. Pixel (40, 70) is in column 1, row 2: (1 + 4) % 4 = 1, the second colour.
    return colours[((x / size) + 2 * (y / size)) % 4];
}

// Concentric rings fading from the centre.
unsigned Rings(int x, int y, int w, int h) {
    const double dx = x - w / 2.0, dy = y - h / 2.0;
    const double d = std::sqrt(dx * dx + dy * dy);
    // A cosine scaled to 0..1; dividing by 9 puts the rings about 56.5 pixels apart, whatever the
    // picture size.
    const double band = 0.5 + 0.5 * std::cos(d / 9.0);
    // The distance to a corner is at most half of w + h, so the fading factor does not fall below
    // one half.
    return Mix(0xFF3A2E6E, 0xFF9FD8E8, band * (1 - d / (w + h)));
}

// Horizontal waves of sea colours.
unsigned Waves(int x, int y, int w, int h) {
    // The inner sine shifts the phase from row to row, which bends the bands. The result lies in
    // 0..1, so the highlight below takes at most 35 percent of the colour.
    const double v = std::sin(x * 12.0 / w + std::sin(y * 9.0 / h) * 2) * 0.5 + 0.5;
    return Mix(Mix(0xFF0B3954, 0xFF087E8B, static_cast<double>(y) / h), 0xFFBFD7EA, v * 0.35);
}

using PictureFn = unsigned (*)(int, int, int, int);

// Names are matched exactly, case included. A null result is how Picture recognises an unknown
// style.
PictureFn PictureStyle(const std::string& name) {
    if (name == "sunrise") return Sunrise;
    if (name == "tiles") return Tiles;
    if (name == "rings") return Rings;
    if (name == "waves") return Waves;
    return nullptr;
}

// ---- GDI+, bound by name the first time a PNG is written ---------------------

struct GdiplusStartupInput {
    // Passed straight to GdiplusStartup, so the order and types of these fields must match the
    // layout GDI+ expects.
    UINT32 version = 1;
    void* debugCallback = nullptr;
    BOOL suppressBackgroundThread = FALSE;
    BOOL suppressExternalCodecs = FALSE;
};

struct Gdiplus {
    using StartupFn = int(WINAPI*)(ULONG_PTR*, const GdiplusStartupInput*, void*);
    using FromScan0Fn = int(WINAPI*)(INT, INT, INT, INT, BYTE*, void**);
    using SaveFn = int(WINAPI*)(void*, const WCHAR*, const CLSID*, const void*);
    using DisposeFn = int(WINAPI*)(void*);
    HMODULE dll = nullptr;
    // Stays 0 until startup succeeds, so Ready uses it as the sign that GDI+ is running.
    ULONG_PTR token = 0;
    FromScan0Fn fromScan0 = nullptr;
    SaveFn save = nullptr;
    DisposeFn dispose = nullptr;

    bool Ready() {
        // Once the DLL is loaded, later calls just repeat the verdict: a missing function or a
        // failed startup is not tried again. A DLL that could not be loaded leaves dll null and is
        // tried anew.
        if (dll) return fromScan0 && save && dispose && token;
        dll = LoadLibraryW(L"gdiplus.dll");
        if (!dll) return false;
        auto startup = reinterpret_cast<StartupFn>(GetProcAddress(dll, "GdiplusStartup"));
        fromScan0 = reinterpret_cast<FromScan0Fn>(GetProcAddress(dll, "GdipCreateBitmapFromScan0"));
        save = reinterpret_cast<SaveFn>(GetProcAddress(dll, "GdipSaveImageToFile"));
        dispose = reinterpret_cast<DisposeFn>(GetProcAddress(dll, "GdipDisposeImage"));
        GdiplusStartupInput input;
        if (startup) startup(&token, &input, nullptr);
        return fromScan0 && save && dispose && token;
    }
};

Gdiplus& Gdip() {
    // One instance for the whole process, created at the first call, so startup runs once however
    // many pictures are written.
    static Gdiplus g;
    return g;
}

// The built-in PNG encoder.
const CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
// On a little-endian machine this is the memory order of the 0xAARRGGBB values that Pixel builds,
// so no channel has to be swapped.
constexpr INT kPixelFormat32bppARGB = 0x26200A;

// ---- Running ------------------------------------------------------------------

struct Runner {
    // Host and script are held by reference and must outlive the runner; the output folder is a
    // copy.
    host::StandInHost& h;
    const PageScript& script;
    std::wstring outDir;
    std::FILE* log;
    // If two registered actions share a name, the later one wins, because Run fills the map in
    // registration order.
    std::map<std::string, int> actionIds;
    // Filled by "sub" lines while the script runs, so a subroutine must be declared above the line
    // that causes its call.
    std::map<std::string, bool> subs;
    int failures = 0;

    void Fail(const ScriptLine& line, const std::string& why) {
        std::fprintf(log, "line %d: %s\n", line.number, why.c_str());
        ++failures;
    }

    // Resolves "@id" to a content text and "{out}" to the output folder. The lines "a" and "b" of
    // a content arrive as "a~nb~n". An "@" word that names no content is passed on as ordinary
    // text. Folder names are put in before line feeds are converted.
    std::string Expand(const std::string& text) const {
        if (text.size() > 1 && text[0] == '@') {
            const auto it = script.contents.find(text.substr(1));
            if (it != script.contents.end()) return ContentParameterForm(Expand(it->second));
        }
        return ReplaceAll(text, "{out}", Narrow(outDir));
    }

    // While an action or a click runs, the subroutines it calls are held by
    // the index of their call, so that they are printed under its own line
    // (which is printed once the action has returned), in call order with
    // the host variables written around them.
    bool holding = false;
    std::map<std::size_t, std::string> held;

    // Takes the length the call log had before the action, so earlier entries are not printed
    // again. Clearing the held texts at the end gives the next action an empty map.
    void PrintHostCalls(std::size_t from) {
        for (std::size_t i = from; i < h.calls.size(); ++i) {
            if (h.calls[i].rfind("SetVar ", 0) == 0) std::fprintf(log, "    host variable %s\n", h.calls[i].c_str() + 7);
            const auto sub = held.find(i);
            if (sub != held.end()) std::fputs(sub->second.c_str(), log);
        }
        held.clear();
    }

    void OnScript(const std::string& text) {
        // The plug-in calls a subroutine as GoSub "Name".
        std::string name = text;
        // First and last quote are used, so GoSub "Next" gives Next. Without two quotes the whole
        // text serves as the name.
        const auto open = text.find('"'), close = text.rfind('"');
        if (open != std::string::npos && close > open) name = text.substr(open + 1, close - open - 1);
        std::string received;
        for (auto it = h.calls.rbegin(); it != h.calls.rend(); ++it) {
            // Walks back from the newest entry, which is this script call itself and is skipped.
            // An earlier script call ends the search, so a value that was already there for the
            // previous subroutine is not reported again for this one.
            if (it->rfind("Script ", 0) == 0 && it != h.calls.rbegin()) break;
            if (it->rfind("SetVar ", 0) == 0) {
                received = it->substr(7);
                break;
            }
        }
        const std::string printed = subs.count(name)
                                        ? "    subroutine " + name + " runs" + (received.empty() ? "" : ", received ") +
                                              received + "\n"
                                        : "    script line '" + text + "' names no declared subroutine\n";
        if (holding && !h.calls.empty()) {
            // The index matches the loop in PrintHostCalls, which relies on the host logging a
            // script call before it invokes this handler.
            held[h.calls.size() - 1] = printed;  // the host has logged this call as its last
            return;
        }
        // Reached when no action or click is running, for example during "pump"; there is no line
        // to wait for, so the text is printed at once.
        std::fputs(printed.c_str(), log);
        std::fflush(log);
    }

    void Picture(const ScriptLine& line) {
        int w = 0, hgt = 0;
        // A wrong number of arguments leaves the style null, so the one test below covers it and
        // args[1] to args[3] are not read.
        PictureFn style = line.args.size() == 4 ? PictureStyle(line.args[3]) : nullptr;
        // The limit of 4096 by 4096 keeps the buffer at or below 64 MiB.
        if (!style || !ReadInt(line.args[1], &w) || !ReadInt(line.args[2], &hgt) || w < 1 || hgt < 1 || w > 4096 ||
            hgt > 4096)
            return Fail(line, "picture FILE WIDTH HEIGHT sunrise|tiles|rings|waves");
        std::vector<unsigned> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(hgt));
        // Row by row from the top, the order WritePng expects.
        for (int y = 0; y < hgt; ++y)
            for (int x = 0; x < w; ++x) pixels[static_cast<std::size_t>(y) * w + x] = style(x, y, w, hgt);
        const std::wstring path = outDir + L"\\" + Widen(line.args[0]);
        if (!WritePng(path, w, hgt, pixels)) return Fail(line, "could not write " + Narrow(path));
        std::fprintf(log, "picture %s (%dx%d, %s)\n", Narrow(path).c_str(), w, hgt, line.args[3].c_str());
    }

    // What a user's click sends: button down and up to the innermost window
    // under the point of the rectangle.
    void Click(const ScriptLine& line) {
        int x = 0, y = 0;
        // An unknown rectangle name and a wrong argument count both end as null and give the same
        // message.
        HWND rect = line.args.size() == 3 ? h.Object(line.args[0]) : nullptr;
        if (!rect || !ReadInt(line.args[1], &x) || !ReadInt(line.args[2], &y))
            return Fail(line, "click RECT X Y (a rectangle of the page)");
        POINT pt{x, y};
        HWND target = rect;
        // Goes down one level at a time until no child lies under the point; the call then returns
        // the window itself or null. The point is moved into each child's coordinates: 15,25 over
        // a child at 10,20 becomes 5,5.
        for (HWND child; (child = RealChildWindowFromPoint(target, pt)) && child != target;) {
            MapWindowPoints(target, child, &pt, 1);
            target = child;
        }
        std::fprintf(log, "click %s at %d,%d\n", line.args[0].c_str(), x, y);
        const std::size_t mark = h.calls.size();
        // SendMessageW returns after the window has handled the message, so subroutines called
        // from the handler arrive while this flag is set.
        holding = true;
        SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        SendMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        holding = false;
        PrintHostCalls(mark);
    }

    void Action(const ScriptLine& line) {
        const auto it = actionIds.find(line.command);
        // A missing name counts as a failed line, unlike an action that runs and returns 0.
        if (it == actionIds.end()) return Fail(line, "the plug-in registered no action " + line.command);
        std::vector<std::string> params;
        // Expanded copies go to the plug-in, while the log line below shows the arguments as the
        // script wrote them.
        for (const std::string& a : line.args) params.push_back(Expand(a));
        // The host always passes every registered parameter.
        for (const host::RegisteredAction& a : h.actions)
            if (a.id == it->second && static_cast<int>(params.size()) < a.count) params.resize(a.count);
        std::string shown;
        for (std::size_t i = 0; i < line.args.size(); ++i) shown += (i ? " | " : "") + line.args[i];
        // Taken before the call, so that the log entries the action adds can be told from older
        // ones.
        const std::size_t mark = h.calls.size();
        holding = true;
        const int result = h.Exec(it->second, params);
        holding = false;
        std::fprintf(log, "%s %s -> %d\n", line.command.c_str(), shown.c_str(), result);
        PrintHostCalls(mark);
        std::fflush(log);
    }

    void Run() {
        for (const host::RegisteredAction& a : h.actions) actionIds[a.name] = a.id;
        // The handler captures this runner, so it must be removed before the runner goes away.
        h.onScript = [this](const std::string& text) { OnScript(text); };
        for (const ScriptLine& line : script.lines) {
            const std::vector<std::string>& a = line.args;
            int x = 0, y = 0, w = 0, hgt = 0;
            // White serves rectangles without a colour; a page without one gets a light grey
            // instead, so such rectangles stand out on it.
            COLORREF colour = RGB(255, 255, 255);
            if (line.command == "page") {
                // Arguments are read by position, so a title can be given only after a colour.
                if (a.size() < 2 || !ReadInt(a[0], &w) || !ReadInt(a[1], &hgt) || (a.size() > 2 && !ReadColor(a[2], &colour)))
                    Fail(line, "page WIDTH HEIGHT [RRGGBB [TITLE]]");
                else {
                    std::string title = "Panelora demo";
                    if (a.size() > 3) {
                        title.clear();
                        // The words are joined again with single spaces, so wider gaps in the
                        // script line shrink to one.
                        for (std::size_t i = 3; i < a.size(); ++i) title += (i > 3 ? " " : "") + a[i];
                    }
                    const std::wstring caption = Widen(title);
                    h.CreatePage(w, hgt, a.size() > 2 ? colour : RGB(240, 240, 240), caption.c_str());
                }
            } else if (line.command == "rect") {
                if (a.size() < 5 || !ReadInt(a[1], &x) || !ReadInt(a[2], &y) || !ReadInt(a[3], &w) ||
                    !ReadInt(a[4], &hgt) || (a.size() > 5 && !ReadColor(a[5], &colour)))
                    Fail(line, "rect NAME X Y WIDTH HEIGHT [RRGGBB]");
                else if (!h.page())
                    Fail(line, "rect before page");
                else
                    h.AddRectangle(a[0], x, y, w, hgt, colour);
            } else if (line.command == "picture") {
                Picture(line);
            } else if (line.command == "var") {
                if (a.empty()) {
                    Fail(line, "var NAME [VALUE]");
                    // Leaves before a[0][0] is read, which needs at least one argument.
                    continue;
                }
                std::string value;
                for (std::size_t i = 1; i < a.size(); ++i) value += (i > 1 ? " " : "") + a[i];
                // Host variables are stored under bracketed names, so "Page" and "[Page]" set the
                // same variable.
                const std::string name = a[0][0] == '[' ? a[0] : "[" + a[0] + "]";
                h.variables[name] = Expand(value);
                std::fprintf(log, "host variable %s = %s\n", name.c_str(), h.variables[name].c_str());
            } else if (line.command == "sub") {
                if (a.size() != 1) Fail(line, "sub NAME");
                else subs[a[0]] = true;
            } else if (line.command == "pump") {
                // A negative number has to be refused here, as the cast to DWORD would turn it
                // into a wait of many days.
                if (a.size() != 1 || !ReadInt(a[0], &w) || w < 0) Fail(line, "pump MILLISECONDS");
                else {
                    host::PumpMessages(static_cast<DWORD>(w));
                }
            } else if (line.command == "click") {
                Click(line);
            } else if (line.command == "print") {
                std::string text;
                for (std::size_t i = 0; i < a.size(); ++i) text += (i ? " " : "") + a[i];
                std::fprintf(log, "%s\n", text.c_str());
            } else if (IsActionName(line.command)) {
                Action(line);
            } else {
                Fail(line, "unknown command " + line.command);
            }
        }
        // The host outlives the runner, and a later script call would otherwise run through a
        // dangling pointer.
        h.onScript = nullptr;
    }
};

}  // namespace

PageScript ParsePageScript(const std::string& text) {
    PageScript script;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    std::string openContent;  // id of the "content" section being read
    int contentStart = 0;
    while (std::getline(in, raw)) {
        // Counts each physical line, also blank ones, comments and content, so messages match the
        // numbers an editor shows.
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Must come before the comment and blank-line test: inside a content section such lines
        // are text and are kept with their spaces. A line holding nothing but "end" closes it.
        if (!openContent.empty()) {
            if (Trim(raw) == "end") {
                openContent.clear();
                continue;
            }
            script.contents[openContent] += raw + "\n";
            continue;
        }
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> words = Words(line);
        ScriptLine parsed;
        parsed.number = number;
        parsed.command = words[0];
        if (parsed.command == "content") {
            if (words.size() != 2) {
                script.errors.push_back("line " + std::to_string(number) + ": content ID");
                continue;
            }
            openContent = words[1];
            contentStart = number;
            // Creates the entry even if no text follows, and lets a repeated id start afresh
            // instead of adding to the earlier text.
            script.contents[openContent].clear();
            continue;
        }
        if (IsActionName(parsed.command)) {
            const std::string rest = line.substr(parsed.command.size());
            // Without this test a bare action name would get one empty parameter instead of none.
            if (!Trim(rest).empty()) {
                std::size_t start = 0;
                // Each bar ends a parameter, also inside quotes. "1 || 2" gives three parameters
                // with an empty one in the middle, and the part after the last bar is added below.
                for (std::size_t bar; (bar = rest.find('|', start)) != std::string::npos; start = bar + 1)
                    parsed.args.push_back(Parameter(rest.substr(start, bar - start)));
                parsed.args.push_back(Parameter(rest.substr(start)));
            }
        } else {
            parsed.args.assign(words.begin() + 1, words.end());
        }
        script.lines.push_back(parsed);
    }
    // Reports the line where the section began, since the end of the text would not show which one
    // was left open. The text read so far is kept.
    if (!openContent.empty())
        script.errors.push_back("line " + std::to_string(contentStart) + ": content " + openContent +
                                " has no end line");
    return script;
}

std::string ContentParameterForm(const std::string& content) { return ReplaceAll(content, "\n", "~n"); }

int RunPageScript(host::StandInHost& h, const PageScript& script, const std::wstring& outDir, std::FILE* log) {
    for (const std::string& e : script.errors) std::fprintf(log, "%s\n", e.c_str());
    // The values follow the order in which the members are declared, so reordering those breaks
    // this line. The two holding members keep their defaults.
    Runner runner{h, script, outDir, log, {}, {}, 0};
    runner.Run();
    // Parse errors and failed lines are added up, so 0 means that the whole script was read and
    // carried out.
    return runner.failures + static_cast<int>(script.errors.size());
}

bool WritePng(const std::wstring& path, int width, int height, const std::vector<unsigned>& pixels) {
    Gdiplus& g = Gdip();
    // Fewer pixels than the size needs would make GDI+ read past the buffer; extra ones are
    // ignored.
    if (!g.Ready() || width < 1 || height < 1 ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    // GDI+ takes a writable pointer and keeps using this memory for the bitmap, so the copy must
    // live until the bitmap has been disposed of.
    std::vector<unsigned> copy(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(width) * height);
    void* bitmap = nullptr;
    // The stride is the width times four bytes, with no padding between rows. GDI+ reports success
    // as 0.
    if (g.fromScan0(width, height, width * 4, kPixelFormat32bppARGB, reinterpret_cast<BYTE*>(copy.data()), &bitmap) != 0 ||
        !bitmap)
        return false;
    const bool saved = g.save(bitmap, path.c_str(), &kPngEncoder, nullptr) == 0;
    g.dispose(bitmap);
    return saved;
}

bool SaveWindowPng(HWND wnd, const std::wstring& path) {
    // The client area only: without a window manager (Xvfb) the frame is not drawn.
    RECT rc;
    if (!GetClientRect(wnd, &rc)) return false;
    // The two corners are converted to screen coordinates, because the copy below reads from the
    // screen and not from the window.
    MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    const int w = rc.right - rc.left, hgt = rc.bottom - rc.top;
    // An empty client area, as a minimised window has, cannot be captured.
    if (w <= 0 || hgt <= 0) return false;
    // Reading from the screen includes child windows, and also whatever covers the window at that
    // moment.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -hgt;  // top-down, as WritePng takes its rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool saved = false;
    if (dib && bits) {
        HGDIOBJ old = SelectObject(mem, dib);
        BitBlt(mem, 0, 0, w, hgt, screen, rc.left, rc.top, SRCCOPY);
        // GDI may queue drawing calls; the copy has to be finished before the bitmap's memory is
        // read directly.
        GdiFlush();
        // At 32 bits per pixel the rows have no padding, so the bitmap can be taken as one run of
        // w * hgt values.
        std::vector<unsigned> pixels(static_cast<const unsigned*>(bits),
                                     static_cast<const unsigned*>(bits) + static_cast<std::size_t>(w) * hgt);
        for (unsigned& p : pixels) p |= 0xFF000000u;  // screen pixels carry no alpha
        // A bitmap must not be deleted while it is selected, so the old one goes back in first.
        SelectObject(mem, old);
        saved = WritePng(path, w, hgt, pixels);
    }
    if (dib) DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return saved;
}

}  // namespace demo
