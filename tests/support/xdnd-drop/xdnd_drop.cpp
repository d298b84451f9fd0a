// lanesong-xdnd-drop: drags files onto an X11 window and drops them, as a file manager does, over the
// XDND protocol (version 5), so a test can drop real files on the game's window.
//
//   lanesong-xdnd-drop (--title TITLE | --window ID) [--timeout SECONDS] [--type TYPE] [--uri URI]...
//   [PATH]...
//
// Each PATH becomes a file:// URI (made absolute, percent-encoded); each --uri is sent as it stands.
// All of them go in one drop, as one text/uri-list (or offered as TYPE, text/plain say, as a text
// editor drags its text). The window is found by its title (waiting for it
// to appear) or by its id. Exit 0 when the window took the drop and said it finished, 1 when it
// refused it, did not answer within the timeout (each step, 10 s unless told) or is not XDND-aware,
// 2 on a wrong call.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kOurVersion = 5;
// Versions before 3 put XdndAware on sub-windows and carry no timestamps; nothing current speaks them.
constexpr long kOldestVersion = 3;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "lanesong-xdnd-drop: %s\n", message.c_str());
  std::exit(1);
}

// RFC 3986: only the unreserved characters and the path's slashes stay as they are; every other byte,
// a space, a '%' or each byte of a non-ASCII letter's UTF-8, becomes %XX.
std::string FileUri(const std::string& path) {
  const std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
  std::string uri = "file://";
  for (const unsigned char c : absolute) {
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            (c != '\0' && std::strchr("-._~/", c));
    if (unreserved) {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri;
}

// text/uri-list: one URI a line, each line ended by CR LF.
std::string UriList(const std::vector<std::string>& uris) {
  std::string list;
  for (const std::string& uri : uris) list += uri + "\r\n";
  return list;
}

// While windows are searched, one may go between two requests about it: that is no failure, the
// search looks again.
bool searching = false;
bool searchHitError = false;

int OnXError(Display* display, XErrorEvent* error) {
  if (searching) {
    searchHitError = true;
    return 0;
  }
  char text[256];
  XGetErrorText(display, error->error_code, text, sizeof text);
  Fail(std::string("X error: ") + text + " (request " + std::to_string(error->request_code) + ")");
}

struct Atoms {
  explicit Atoms(Display* d)
      : aware(XInternAtom(d, "XdndAware", False)),
        proxy(XInternAtom(d, "XdndProxy", False)),
        enter(XInternAtom(d, "XdndEnter", False)),
        position(XInternAtom(d, "XdndPosition", False)),
        status(XInternAtom(d, "XdndStatus", False)),
        leave(XInternAtom(d, "XdndLeave", False)),
        drop(XInternAtom(d, "XdndDrop", False)),
        finished(XInternAtom(d, "XdndFinished", False)),
        selection(XInternAtom(d, "XdndSelection", False)),
        actionCopy(XInternAtom(d, "XdndActionCopy", False)),
        targets(XInternAtom(d, "TARGETS", False)),
        netWmName(XInternAtom(d, "_NET_WM_NAME", False)),
        utf8(XInternAtom(d, "UTF8_STRING", False)),
        clock(XInternAtom(d, "LANESONG_XDND_CLOCK", False)) {}
  Atom aware, proxy, enter, position, status, leave, drop, finished, selection, actionCopy, targets,
      netWmName, utf8, clock;
};

// One property's value as bytes (format 8) or longs (format 32), or none when it is not there.
std::optional<std::vector<unsigned char>> ReadProperty(Display* d, Window w, Atom property, Atom type,
                                                       int* format = nullptr) {
  Atom actualType = None;
  int actualFormat = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, property, 0, 1 << 16, False, type, &actualType, &actualFormat, &count, &after,
                         &data) != Success ||
      actualType == None) {
    if (data) XFree(data);
    return std::nullopt;
  }
  // Xlib hands format-32 items as longs, whatever the size of a long.
  const std::size_t bytes = count * (actualFormat == 32 ? sizeof(long) : actualFormat / 8);
  std::vector<unsigned char> value(data, data + bytes);
  XFree(data);
  if (format) *format = actualFormat;
  return value;
}

std::optional<long> ReadLong(Display* d, Window w, Atom property, Atom type) {
  int format = 0;
  const auto value = ReadProperty(d, w, property, type, &format);
  if (!value || format != 32 || value->size() < sizeof(long)) return std::nullopt;
  long first = 0;
  std::memcpy(&first, value->data(), sizeof first);
  return first;
}

bool HasTitle(Display* d, const Atoms& atoms, Window w, const std::string& title) {
  if (const auto name = ReadProperty(d, w, atoms.netWmName, atoms.utf8))
    if (std::string(name->begin(), name->end()) == title) return true;
  char* name = nullptr;
  const bool same = XFetchName(d, w, &name) && name && title == name;
  if (name) XFree(name);
  return same;
}

// The drop target: a window shown with that title, XDND-aware. SDL makes a window, then makes it again
// for OpenGL before it shows it: the first one is no target.
bool IsTarget(Display* d, const Atoms& atoms, Window w, const std::string& title) {
  if (!HasTitle(d, atoms, w, title)) return false;
  XWindowAttributes attributes{};
  return XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable &&
         ReadLong(d, w, atoms.aware, XA_ATOM);
}

// Depth first, since a window manager puts the client's window inside a frame of its own.
Window FindByTitle(Display* d, const Atoms& atoms, Window from, const std::string& title) {
  if (IsTarget(d, atoms, from, title)) return from;
  Window root = None, parent = None, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, from, &root, &parent, &children, &count)) return None;
  Window found = None;
  for (unsigned int i = 0; i < count && found == None; ++i) found = FindByTitle(d, atoms, children[i], title);
  if (children) XFree(children);
  return found;
}

// One drag from our own (unmapped) window to the target, ended by a drop.
class DragSource {
 public:
  DragSource(Display* display, Window target, const std::string& type, std::string uriList,
             std::chrono::milliseconds timeout)
      : d_(display),
        atoms_(display),
        type_(XInternAtom(display, type.c_str(), False)),
        target_(target),
        uriList_(std::move(uriList)),
        timeout_(timeout),
        source_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)) {
    XSelectInput(d_, source_, PropertyChangeMask);
  }
  ~DragSource() { XDestroyWindow(d_, source_); }

  void Run() {
    FindVersionAndProxy();
    time_ = ServerTime();
    XSetSelectionOwner(d_, atoms_.selection, source_, time_);
    if (XGetSelectionOwner(d_, atoms_.selection) != source_)
      Fail("could not own the XdndSelection selection");
    Send(atoms_.enter, {static_cast<long>(source_), version_ << 24, static_cast<long>(type_), 0, 0});
    const auto [x, y] = CentreOnRoot();
    Send(atoms_.position, {static_cast<long>(source_), 0, (x << 16) | (y & 0xFFFF), static_cast<long>(time_),
                           static_cast<long>(atoms_.actionCopy)});
    const XClientMessageEvent status = AwaitMessage(atoms_.status, "an XdndStatus after XdndPosition");
    if (!(status.data.l[1] & 1)) {
      Send(atoms_.leave, {static_cast<long>(source_), 0, 0, 0, 0});
      XFlush(d_);
      Fail("the window does not accept the drop here (XdndStatus without accept)");
    }
    Send(atoms_.drop, {static_cast<long>(source_), 0, static_cast<long>(time_), 0, 0});
    const XClientMessageEvent finished = AwaitMessage(atoms_.finished, "XdndFinished after XdndDrop");
    // Before version 5 XdndFinished says nothing more.
    if (version_ >= 5 && !(finished.data.l[1] & 1))
      Fail("the window finished the drop without taking it (XdndFinished not accepted)");
    if (requests_ == 0) Fail("the window finished the drop without asking for its data");
    std::printf("dropped %zu bytes on window 0x%lx (XDND version %ld)\n", uriList_.size(), target_, version_);
  }

 private:
  void FindVersionAndProxy() {
    // A proxy counts only when it names itself as its own proxy (the window may be left from an old one).
    if (const auto proxy = ReadLong(d_, target_, atoms_.proxy, XA_WINDOW))
      if (ReadLong(d_, static_cast<Window>(*proxy), atoms_.proxy, XA_WINDOW) == proxy)
        messagesTo_ = static_cast<Window>(*proxy);
    const auto aware = ReadLong(d_, messagesTo_ ? messagesTo_ : target_, atoms_.aware, XA_ATOM);
    if (!aware) Fail("window 0x" + Hex(target_) + " is not XDND-aware (no XdndAware property)");
    if (*aware < kOldestVersion) Fail("window 0x" + Hex(target_) + " speaks XDND " + std::to_string(*aware));
    version_ = std::min(*aware, kOurVersion);
    if (!messagesTo_) messagesTo_ = target_;
  }

  // The server's time now, from a property change of our own window: the selection and the drop need a
  // real timestamp (CurrentTime lets a late request take a newer drag's data).
  Time ServerTime() {
    XChangeProperty(d_, source_, atoms_.clock, XA_STRING, 8, PropModeAppend, nullptr, 0);
    Time time = CurrentTime;
    WaitFor("the X server's time", [&] {
      XEvent e;
      XNextEvent(d_, &e);
      if (e.type != PropertyNotify || e.xproperty.window != source_) return false;
      time = e.xproperty.time;
      return true;
    });
    return time;
  }

  std::pair<long, long> CentreOnRoot() {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d_, target_, &attributes)) Fail("window 0x" + Hex(target_) + " is gone");
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(d_, target_, DefaultRootWindow(d_), attributes.width / 2, attributes.height / 2, &x,
                          &y, &child);
    return {x, y};
  }

  void Send(Atom type, std::initializer_list<long> data) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = d_;
    e.xclient.window = target_;  // the target even when a proxy receives it
    e.xclient.message_type = type;
    e.xclient.format = 32;
    std::copy(data.begin(), data.end(), e.xclient.data.l);
    XSendEvent(d_, messagesTo_, False, NoEventMask, &e);
    XFlush(d_);
  }

  // Serves the selection meanwhile: the target may ask for the data before it says it finished.
  XClientMessageEvent AwaitMessage(Atom type, const std::string& what) {
    XClientMessageEvent message{};
    WaitFor(what, [&] {
      XEvent e;
      XNextEvent(d_, &e);
      if (e.type == SelectionRequest) Serve(e.xselectionrequest);
      if (e.type != ClientMessage || e.xclient.message_type != type ||
          static_cast<Window>(e.xclient.data.l[0]) != target_)
        return false;
      message = e.xclient;
      return true;
    });
    return message;
  }

  void Serve(const XSelectionRequestEvent& request) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = d_;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;  // refused, unless one of ours below
    const Atom property = request.property != None ? request.property : request.target;  // old clients
    if (request.selection == atoms_.selection && request.target == type_) {
      XChangeProperty(d_, request.requestor, property, type_, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(uriList_.data()),
                      static_cast<int>(uriList_.size()));
      reply.xselection.property = property;
      ++requests_;
    } else if (request.selection == atoms_.selection && request.target == atoms_.targets) {
      const long offered[] = {static_cast<long>(atoms_.targets), static_cast<long>(type_)};
      XChangeProperty(d_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 2);
      reply.xselection.property = property;
    } else {
      char* name = XGetAtomName(d_, request.target);
      std::fprintf(stderr, "lanesong-xdnd-drop: refused a request for %s\n", name ? name : "?");
      if (name) XFree(name);
    }
    XSendEvent(d_, request.requestor, False, NoEventMask, &reply);
    XFlush(d_);
  }

  // Calls `got` for each event that arrives until it says yes; fails when the timeout passes first.
  template <typename Got>
  void WaitFor(const std::string& what, Got got) {
    const Clock::time_point deadline = Clock::now() + timeout_;
    for (;;) {
      while (XPending(d_))
        if (got()) return;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(timeout_.count()) / 1000.0);
        Fail("no " + what + " within " + seconds + " s");
      }
      pollfd connection{ConnectionNumber(d_), POLLIN, 0};
      poll(&connection, 1, static_cast<int>(left.count()));
    }
  }

  static std::string Hex(Window w) {
    char text[24];
    std::snprintf(text, sizeof text, "%lx", w);
    return text;
  }

  Display* d_;
  Atoms atoms_;
  Atom type_;
  Window target_;
  std::string uriList_;
  std::chrono::milliseconds timeout_;
  Window source_;
  Window messagesTo_ = None;
  long version_ = kOurVersion;
  Time time_ = CurrentTime;
  int requests_ = 0;
};

struct Call {
  std::string title;
  Window window = None;
  std::chrono::milliseconds timeout{10000};
  std::string type = "text/uri-list";
  std::vector<std::string> uris;
};

std::optional<Call> ReadCall(int argc, char** argv) {
  Call call;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--title" && hasValue) {
      call.title = argv[++i];
    } else if (a == "--window" && hasValue) {
      char* end = nullptr;
      call.window = std::strtoul(argv[++i], &end, 0);
      if (*end || call.window == None) return std::nullopt;
    } else if (a == "--timeout" && hasValue) {
      char* end = nullptr;
      const double seconds = std::strtod(argv[++i], &end);
      if (*end || !(seconds > 0 && seconds <= 600)) return std::nullopt;
      call.timeout = std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    } else if (a == "--type" && hasValue) {
      call.type = argv[++i];
    } else if (a == "--uri" && hasValue) {
      call.uris.push_back(argv[++i]);
    } else if (a.starts_with("--")) {
      return std::nullopt;
    } else {
      call.uris.push_back(FileUri(a));
    }
  }
  if (call.uris.empty() || call.title.empty() == (call.window == None)) return std::nullopt;
  return call;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Call> call = ReadCall(argc, argv);
  if (!call) {
    std::fprintf(stderr,
                 "usage: lanesong-xdnd-drop (--title TITLE | --window ID) [--timeout SECONDS] [--type TYPE] "
                 "[--uri URI]... [PATH]...\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    const char* name = std::getenv("DISPLAY");
    Fail(std::string("cannot open the display ") + (name ? name : "(DISPLAY is not set)"));
  }
  XSetErrorHandler(OnXError);
  const std::string list = UriList(call->uris);
  // One property change carries the whole list; the selection's INCR transfer is not needed for tests.
  const long largest =
      XExtendedMaxRequestSize(display) ? XExtendedMaxRequestSize(display) : XMaxRequestSize(display);
  if (static_cast<long>(list.size()) > largest * 4 - 1024)
    Fail("the uri list (" + std::to_string(list.size()) + " bytes) is more than one X request holds");

  Window target = call->window;
  if (target == None) {
    // The window may not be open yet: looked for until the timeout.
    const Atoms atoms(display);
    const Clock::time_point deadline = Clock::now() + call->timeout;
    for (;;) {
      searching = true;
      searchHitError = false;
      target = FindByTitle(display, atoms, DefaultRootWindow(display), call->title);
      XSync(display, False);  // errors of the search arrive before it counts
      searching = false;
      if (target != None && !searchHitError) break;
      if (Clock::now() > deadline) Fail("no XDND-aware window titled \"" + call->title + "\" is shown");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  {
    DragSource drag(display, target, call->type, list, call->timeout);
    drag.Run();
  }
  XCloseDisplay(display);
  return 0;
}
