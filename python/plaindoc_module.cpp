// The extension module plaindoc._plaindoc: the library's conversion for Python, and
// the files of a run converted as plaindoc-convert converts them (its list of
// inputs, output names, conversion, safe writer and messages), with the
// interpreter lock released while the engine runs so that threads convert in
// parallel.
#include <Python.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <sys/stat.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <csignal>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/errors.h"
#include "batch/fixed_line_length_host.h"
#include "batch/input_conversion.h"
#include "batch/input_file.h"
#include "batch/input_list.h"
#include "batch/line_length.h"
#include "batch/messages.h"
#include "batch/output_path.h"
#include "batch/run_options.h"
#include "batch/safe_file.h"
#include "batch/wildcard.h"
#include "engine/engine.h"
#include "plaindoc/limits.h"

namespace py = pybind11;

namespace {

// A bytes-like object's bytes, or a str's UTF-8 bytes, held for as long as this lives.
class InputBytes {
 public:
  // A str is taken only with `utf8`, and its bytes are the UTF-8 form that Python caches inside
  // the str object; other objects lend their memory through the buffer protocol. Nothing is copied
  // in either case, so the caller's reference to `html` must outlive this object. The constructor
  // and the destructor both call Python and need the interpreter lock.
  InputBytes(const py::handle& html, bool utf8) {
    if (PyUnicode_Check(html.ptr())) {
      if (!utf8) {
        throw py::type_error(
            "html is a str, which the 8-bit mode does not take: pass bytes, or utf8=True");
      }
      Py_ssize_t size = 0;
      const char* data = PyUnicode_AsUTF8AndSize(html.ptr(), &size);
      if (data == nullptr) throw py::error_already_set();
      bytes_ = std::string_view(data, static_cast<std::size_t>(size));
      is_text_ = true;
      return;
    }
    if (!PyObject_CheckBuffer(html.ptr())) {
      throw py::type_error(std::string("html must be bytes or a bytes-like object") +
                           (utf8 ? " or str" : "") + ", not " + Py_TYPE(html.ptr())->tp_name);
    }
    // PyBUF_SIMPLE asks for one contiguous block of bytes, so a strided memoryview is refused here
    // with the exporter's own error. While the view is held, a bytearray refuses to be resized,
    // which keeps `bytes_` pointing at valid memory once the interpreter lock is released.
    if (PyObject_GetBuffer(html.ptr(), &view_, PyBUF_SIMPLE) != 0) throw py::error_already_set();
    has_view_ = true;
    bytes_ =
        std::string_view(static_cast<const char*>(view_.buf), static_cast<std::size_t>(view_.len));
  }
  ~InputBytes() {
    // Only a view that was acquired is released; for a str `view_` was never filled in.
    if (has_view_) PyBuffer_Release(&view_);
  }
  InputBytes(const InputBytes&) = delete;
  InputBytes& operator=(const InputBytes&) = delete;

  std::string_view bytes() const { return bytes_; }
  bool is_text() const { return is_text_; }

 private:
  Py_buffer view_{};
  bool has_view_ = false;
  // True for a str alone: ConvertToBytes then sets `input_is_utf8`, so that a charset declared in
  // the markup does not have the text decoded a second time.
  bool is_text_ = false;
  std::string_view bytes_;
};

// Hands the memory freed after a large document back to the system: the C
// library's heap would keep it, its threshold for separate mappings having grown.
void TrimHeap() {
#ifdef __GLIBC__
  ::malloc_trim(0);
#endif
}

// The UTF-8 mode's choices as Python passes them: main_content, marks, wrap, and
// links as "inline", "end" or "none". ValueError for another links, or for a
// choice other than the default in the 8-bit mode.
plaindoc::TextChoices ChoicesOf(bool utf8, bool main_content, bool marks, bool wrap,
                                const std::string& links) {
  plaindoc::TextChoices choices{.main_content = main_content, .marks = marks, .wrap = wrap};
  if (links == "end") {
    choices.links = plaindoc::LinkTargets::kEnd;
  } else if (links == "none") {
    choices.links = plaindoc::LinkTargets::kNone;
  } else if (links != "inline") {
    throw py::value_error("links must be 'inline', 'end' or 'none', not '" + links + "'");
  }
  // Compared with the defaults, since an argument that was left out looks the same as its default:
  // links="inline" passes in the 8-bit mode, while wrap=False is refused instead of being silently
  // ignored.
  if (!utf8 && (main_content || !marks || !wrap || links != "inline")) {
    throw py::value_error(
        "main_content, marks, wrap and links are choices of the UTF-8 mode: pass utf8=True");
  }
  return choices;
}

// Decides whether a kept engine or conversion may serve another call. A choice added to
// TextChoices has to be compared here too, or a call that differs only in it would run with the
// earlier call's choice.
bool SameChoices(const plaindoc::TextChoices& a, const plaindoc::TextChoices& b) {
  return a.main_content == b.main_content && a.marks == b.marks && a.wrap == b.wrap &&
         a.links == b.links;
}

// One engine per thread, kept while the line length and options stay the same, so
// that threads never share one and its storage serves the next call.
class ThreadEngine {
 public:
  // Returns the kept engine when nothing compared here has changed, else builds a new one.
  // ConvertToBytes calls it without the interpreter lock, so it must not touch Python objects.
  // `largest_input` is not compared, because ConvertToBytes does not set it.
  plaindoc::Engine& For(int line_length, const plaindoc::EngineOptions& options) {
    if (!engine_ || host_->LineLength() != line_length || options_.mode != options.mode ||
        options_.input_is_utf8 != options.input_is_utf8 ||
        !SameChoices(options_.text, options.text)) {
      // The old engine goes first, because it was built on the host that the next line replaces.
      // `options_` is set last: if a constructor throws, `engine_` is still empty and the next
      // call builds again.
      engine_.reset();
      host_ = std::make_unique<plaindoc::FixedLineLengthHost>(line_length);
      engine_ = std::make_unique<plaindoc::Engine>(*host_, options);
      options_ = options;
    }
    return *engine_;
  }

  void ReleaseStorage() {
    if (engine_) engine_->ReleaseStorage();
    TrimHeap();
  }

 private:
  // Declared before `engine_`, so that it is destroyed after the engine built on it.
  std::unique_ptr<plaindoc::FixedLineLengthHost> host_;
  std::unique_ptr<plaindoc::Engine> engine_;
  plaindoc::EngineOptions options_;
};

// A line length given from Python: an int within 32..250.
int LineLengthOf(const py::handle& value) {
  // The bindings take the value as a plain object, so the check and its message are made here:
  // 79.0 gives a TypeError naming float. A bool passes this test, being a subclass of int in
  // Python, and then fails the range, as True counts as 1.
  if (!PyLong_Check(value.ptr())) {
    throw py::type_error(std::string("line_length must be an int, not ") +
                         Py_TYPE(value.ptr())->tp_name);
  }
  int overflow = 0;
  // An int beyond long long, such as 2**70, sets `overflow` and raises no Python error, so it ends
  // in the same ValueError as 31 or 251.
  const long long length = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
  if (overflow != 0 || length < plaindoc::kMinLineLength || length > plaindoc::kMaxLineLength) {
    throw py::value_error("line_length must be within " + std::to_string(plaindoc::kMinLineLength) +
                          ".." + std::to_string(plaindoc::kMaxLineLength) + ", not " +
                          std::string(py::str(value)));
  }
  return static_cast<int>(length);
}

// A document whose input or output is larger than this leaves no storage behind in
// its thread's engine: one large page would else keep its memory for good.
constexpr std::size_t kLargestKept = std::size_t{8} << 20;

// The output bytes of `html`, converted in place without the interpreter lock. The
// output is held whole: in the 8-bit mode it can be far longer than the input
// (deep lists: 5.3 GB from 400 KB).
py::bytes ConvertToBytes(const InputBytes& input, int line_length, bool utf8,
                         const plaindoc::TextChoices& choices) {
  const plaindoc::EngineOptions options{
      .mode = utf8 ? plaindoc::TextMode::kUtf8 : plaindoc::TextMode::kEightBit,
      .input_is_utf8 = utf8 && input.is_text(),
      .text = choices};
  // One per thread, so it needs no lock of its own although the interpreter lock is released while
  // it is used.
  thread_local ThreadEngine engines;
  std::string_view output;
  bool converted = false;
  std::int32_t largest = 0;
  try {
    // From here to the end of the block no Python object may be touched; `input` already holds its
    // bytes. The lock is taken again as the block is left, also by an exception, so the handler
    // below and the checks after it run with the lock held.
    py::gil_scoped_release unlocked;
    plaindoc::Engine& engine = engines.For(line_length, options);
    // A refusal by Load skips Scan, and either refusal leaves `converted` false. The ValueError
    // for it has to wait until the lock is held again.
    converted = engine.Load(input.bytes()) && engine.Scan();
    largest = engine.LargestInput();
    // A view into the engine's storage, not a copy: it has to be used before that storage is
    // released or the engine converts again.
    if (converted) output = engine.Lines().Bytes();
  } catch (const std::bad_alloc&) {
    // Partly grown buffers would otherwise stay with this thread. pybind11 turns the rethrown
    // bad_alloc into a MemoryError.
    engines.ReleaseStorage();
    throw;
  }
  if (!converted) throw py::value_error(plaindoc::InputTooLargeText(input.bytes().size(), largest));
  // The mark is 8,388,608 bytes, and a document of exactly that size still keeps its storage. An
  // 8-bit input is at most 409,600 bytes, so in that mode only the output can pass the mark; in
  // the UTF-8 mode either can.
  const bool large = std::max(input.bytes().size(), output.size()) > kLargestKept;
  try {
    // Copies the output into a Python object, so for a moment it exists twice. Releasing the
    // storage before the copy would leave `output` dangling.
    py::bytes bytes(output.data(), output.size());
    if (large) engines.ReleaseStorage();
    return bytes;
  } catch (...) {
    engines.ReleaseStorage();
    throw;
  }
}

// The output as convert returns it: bytes in the 8-bit mode, else a str.
py::object OutputObject(py::bytes output, bool utf8) {
  if (!utf8) return output;
  // The UTF-8 mode's output is valid UTF-8; "replace" keeps a fault from losing it.
  char* data = nullptr;
  Py_ssize_t size = 0;
  PyBytes_AsStringAndSize(output.ptr(), &data, &size);
  return py::reinterpret_steal<py::object>(PyUnicode_DecodeUTF8(data, size, "replace"));
}

// The options are checked before `html` is looked at, so a bad line length is reported even when
// `html` is of a wrong type as well. `input` stays alive through the conversion, which reads its
// memory without the interpreter lock.
py::object Convert(const py::object& html, const py::object& line_length, bool utf8,
                   bool main_content, bool marks, bool wrap, const std::string& links) {
  const int length = LineLengthOf(line_length);
  const plaindoc::TextChoices choices = ChoicesOf(utf8, main_content, marks, wrap, links);
  const InputBytes input(html, utf8);
  return OutputObject(ConvertToBytes(input, length, utf8, choices), utf8);
}

// Differs from Convert only in the last step: the UTF-8 mode's output is not decoded into a str,
// so a caller that writes it to a file need not encode it again.
py::bytes ConvertBytes(const py::object& html, const py::object& line_length, bool utf8,
                       bool main_content, bool marks, bool wrap, const std::string& links) {
  const int length = LineLengthOf(line_length);
  const plaindoc::TextChoices choices = ChoicesOf(utf8, main_content, marks, wrap, links);
  const InputBytes input(html, utf8);
  return ConvertToBytes(input, length, utf8, choices);
}

// A path given as str, bytes or os.PathLike, as the system's bytes.
std::string PathBytes(const py::handle& path) {
  // PyUnicode_FSConverter encodes a str in the file system encoding and refuses a path with a null
  // byte inside. It hands back a new reference, which `held` takes over so that it is dropped on
  // return.
  PyObject* bytes = nullptr;
  if (PyUnicode_FSConverter(path.ptr(), &bytes) == 0) throw py::error_already_set();
  const py::bytes held = py::reinterpret_steal<py::bytes>(bytes);
  return held;
}

// The reverse of PathBytes. Bytes that do not decode become surrogate escapes on Linux, so a file
// name that is not valid text still leads back to the same file when Python passes it in again.
py::str PathText(const std::string& bytes) {
  return py::reinterpret_steal<py::str>(
      PyUnicode_DecodeFSDefaultAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size())));
}

py::object TextOrNone(const std::optional<std::string>& text) {
  return text ? py::object(PathText(*text)) : py::none();
}

// The options of a run as the keyword arguments give them; ValueError for a bad one.
plaindoc::RunOptions RunOptionsOf(const py::object& line_length, bool utf8,
                                  const std::string& output_type, const std::string& mask,
                                  bool to_stdout, bool recursive = false,
                                  const plaindoc::TextChoices& choices = {}) {
  // Needs the interpreter lock, because the line length is still a Python object here. The output
  // type is checked first, so a call with both wrong reports the type.
  if (const auto fault = plaindoc::OutputTypeFault(output_type)) {
    throw py::value_error("output_type " + *fault);
  }
  return {.line_length = LineLengthOf(line_length),
          .mode = utf8 ? plaindoc::TextMode::kUtf8 : plaindoc::TextMode::kEightBit,
          .text = choices,
          .type = output_type,
          .to_stdout = to_stdout,
          .recursive = recursive,
          .mask = mask};
}

// `recursive` is left out because both callers of InputConversionFor, ConvertInput and
// ConvertFile, pass it as false. A new field of RunOptions that affects a conversion has to be
// compared here, or a kept conversion would go on with its old value.
bool SameRun(const plaindoc::RunOptions& a, const plaindoc::RunOptions& b) {
  return a.line_length == b.line_length && a.mode == b.mode && SameChoices(a.text, b.text) &&
         a.type == b.type && a.to_stdout == b.to_stdout && a.mask == b.mask;
}

// One conversion per thread, kept while the options stay the same, as for convert.
plaindoc::InputConversion& InputConversionFor(const plaindoc::RunOptions& options) {
  // Shared by ConvertInput and ConvertFile on one thread, and called without the interpreter lock.
  // A thread that alternates between two sets of options rebuilds the conversion on each call. The
  // returned reference is good until the thread asks with other options.
  thread_local std::unique_ptr<plaindoc::InputConversion> conversion;
  thread_local plaindoc::RunOptions made_for;
  if (!conversion || !SameRun(made_for, options)) {
    // `made_for` changes only after the new conversion exists: if its constructor throws, the old
    // pair stays matched.
    conversion = std::make_unique<plaindoc::InputConversion>(options);
    made_for = options;
  }
  return *conversion;
}

py::tuple ListInputs(const py::iterable& files, bool recursive, const std::string& mask,
                     const std::string& output_type, bool to_stdout) {
  // list_inputs takes no line length or mode, so the default length and the 8-bit mode fill those
  // fields.
  const plaindoc::RunOptions options = RunOptionsOf(py::int_(plaindoc::kDefaultLineLength), false,
                                                    output_type, mask, to_stdout, recursive);
  std::vector<std::string> paths;
  // The paths become bytes while the lock is held, since iterating and os.PathLike run Python
  // code; the listing itself then runs without it.
  for (const py::handle file : files) paths.push_back(PathBytes(file));
  plaindoc::InputList list;
  {
    py::gil_scoped_release unlocked;
    list = plaindoc::ListInputs(paths, options);
  }
  py::list inputs;
  for (const plaindoc::Input& input : list.inputs) {
    inputs.append(py::make_tuple(PathText(input.path), TextOrNone(input.message)));
  }
  return py::make_tuple(inputs, list.in_order);
}

py::tuple ConvertInput(const py::object& path, const py::object& line_length, bool utf8,
                       const std::string& output_type, const std::string& mask, bool to_stdout,
                       int stdout_fd, bool main_content, bool marks, bool wrap,
                       const std::string& links) {
  // Bad options raise here, before the input is opened; what the conversion has to report about
  // the file comes back in the tuple instead.
  const plaindoc::RunOptions options =
      RunOptionsOf(line_length, utf8, output_type, mask, to_stdout, false,
                   ChoicesOf(utf8, main_content, marks, wrap, links));
  const plaindoc::Input input{PathBytes(path), std::nullopt};
  plaindoc::InputOutcome outcome;
  {
    py::gil_scoped_release unlocked;
    outcome = InputConversionFor(options).Convert(input, stdout_fd);
  }
  return py::make_tuple(outcome.bytes, TextOrNone(outcome.message));
}

// The sizes of the files at `paths`, 0 for one that cannot be looked at.
std::vector<std::int64_t> FileSizes(const py::iterable& paths) {
  std::vector<std::string> names;
  for (const py::handle path : paths) names.push_back(PathBytes(path));
  // Stays released to the end of the function; the lock is back before pybind11 turns the vector
  // into a list.
  py::gil_scoped_release unlocked;
  std::vector<std::int64_t> sizes;
  sizes.reserve(names.size());
  for (const std::string& name : names) {
    struct stat st {};
    // stat follows a symbolic link, so the size is its target's. A failure is not raised: the 0
    // keeps the results in step with `paths`, one for each.
    sizes.push_back(::stat(name.c_str(), &st) == 0 ? st.st_size : 0);
  }
  return sizes;
}

// Raises the Python error for a file that could not be read: OSError of the
// system's kind when it could not be opened, ValueError when it is too large.
[[noreturn]] void RaiseReadError(const py::object& path, plaindoc::TextMode mode,
                                 const std::optional<plaindoc::InputOpenError>& not_opened,
                                 const std::optional<std::string>& failure) {
  // The callers set at most one of the two optionals; with neither set, the input was over the
  // size bound.
  if (not_opened) {
    // The call below reads errno, which may have changed since the failed open, and picks the kind
    // of error from it: ENOENT gives FileNotFoundError. The caller's own path object becomes the
    // error's filename.
    errno = not_opened->err();
    PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, path.ptr());
  } else if (failure) {
    PyErr_SetString(PyExc_OSError, failure->c_str());
  } else {
    const std::string shown = PathText(PathBytes(path));
    PyErr_SetString(
        PyExc_ValueError,
        (shown + ": " + plaindoc::TerminalText(plaindoc::TooLargeMessage(mode))).c_str());
  }
  throw py::error_already_set();
}

py::object ConvertFile(const py::object& path, const py::object& line_length, bool utf8,
                       bool main_content, bool marks, bool wrap, const std::string& links) {
  // The output goes back to the caller as an object, so the output type and mask only fill their
  // fields. Being constant, they cause no rebuild between calls of convert_file.
  const plaindoc::RunOptions options =
      RunOptionsOf(line_length, utf8, std::string(plaindoc::kDefaultOutputType),
                   std::string(plaindoc::kWebPageMask), false, false,
                   ChoicesOf(utf8, main_content, marks, wrap, links));
  const std::string name = PathBytes(path);
  std::optional<std::string_view> output;
  std::optional<plaindoc::InputOpenError> not_opened;
  std::optional<std::string> failure;
  {
    py::gil_scoped_release unlocked;
    // Python errors cannot be raised without the lock, so file failures are stored in the
    // optionals and raised after the block. Running out of memory is different: the storage is
    // given up and the exception passed on at once.
    try {
      output = InputConversionFor(options).Bytes(name);
    } catch (const std::bad_alloc&) {
      InputConversionFor(options).ReleaseStorage();
      throw;
    } catch (const plaindoc::InputOpenError& e) {
      not_opened = e;
    } catch (const plaindoc::PlaindocError& e) {
      failure = e.Detailed();
    }
  }
  if (!output) RaiseReadError(path, options.mode, not_opened, failure);
  // `output` is a view, so its bytes are copied before the conversion's storage is released below.
  py::bytes bytes(output->data(), output->size());
  if (output->size() > kLargestKept) {
    InputConversionFor(options).ReleaseStorage();
    TrimHeap();
  }
  return OutputObject(std::move(bytes), utf8);
}

// The bytes of the file at `path`, within the size limit, read as a conversion
// reads them.
py::bytes ReadInput(const py::object& path, bool utf8) {
  const std::string name = PathBytes(path);
  const plaindoc::TextMode mode = utf8 ? plaindoc::TextMode::kUtf8 : plaindoc::TextMode::kEightBit;
  const std::int32_t largest = plaindoc::LargestInput(mode);
  std::string bytes;
  bool too_large = false;
  std::optional<plaindoc::InputOpenError> not_opened;
  std::optional<std::string> failure;
  {
    py::gil_scoped_release unlocked;
    try {
      plaindoc::InputFile input(name);
      if (!input.IsStream()) {
        // A file with a known size is refused before a byte is read or a buffer grown for it.
        too_large = input.Size() > largest;
        if (!too_large) {
          bytes.resize(static_cast<std::size_t>(input.Size()));
          input.ReadWhole(bytes);
        }
      } else {
        // A stream has no size to ask for, so room is made for one byte more than the bound. In
        // the 8-bit mode that is 409,601 bytes: a stream of 409,600 is accepted, and one that
        // fills the buffer is too large. The second resize cuts the buffer to what was read.
        bytes.resize(static_cast<std::size_t>(largest) + 1);
        bytes.resize(input.ReadUpTo(bytes));
        too_large = bytes.size() > static_cast<std::size_t>(largest);
      }
    } catch (const plaindoc::InputOpenError& e) {
      not_opened = e;
    } catch (const plaindoc::PlaindocError& e) {
      failure = e.Detailed();
    }
  }
  // An empty file is a valid result, so a failure is told by these three and not by `bytes` being
  // empty.
  if (too_large || not_opened || failure) RaiseReadError(path, mode, not_opened, failure);
  return py::bytes(bytes);
}

int LineLengthArgument(const std::string& text) {
  // The qualified name reaches the command line's parser; without `plaindoc::` the call would mean
  // this function itself.
  if (const auto length = plaindoc::LineLengthArgument(text)) return *length;
  throw py::value_error(plaindoc::NotALineLength(text));
}

py::str OutputPathOf(const py::object& path, const std::string& output_type) {
  if (const auto fault = plaindoc::OutputTypeFault(output_type)) {
    throw py::value_error("output_type " + *fault);
  }
  const auto [dir, name] = plaindoc::SplitPath(PathBytes(path));
  return PathText(plaindoc::OutputPath(dir, name, output_type));
}

}  // namespace

PYBIND11_MODULE(_plaindoc, m) {
  m.doc() = "Plaindoc's engine: HTML to plain text lines of a fixed maximum length.";
  // The same constants that LineLengthOf and ReadInput check against, so Python code can test a
  // value before a call without numbers of its own.
  m.attr("LARGEST_INPUT") = plaindoc::MaxFileSize;
  m.attr("LARGEST_UTF8_INPUT") = plaindoc::kLargestTextInput;
  m.attr("SHORTEST_LINE") = plaindoc::kMinLineLength;
  m.attr("LONGEST_LINE") = plaindoc::kMaxLineLength;
  m.attr("DEFAULT_LINE_LENGTH") = plaindoc::kDefaultLineLength;
  m.attr("DEFAULT_OUTPUT_TYPE") = std::string(plaindoc::kDefaultOutputType);
  m.attr("WEB_PAGE_MASK") = std::string(plaindoc::kWebPageMask);
  m.attr("__version__") = PLAINDOC_VERSION;
  const py::int_ default_length(plaindoc::kDefaultLineLength);
  const std::string default_type(plaindoc::kDefaultOutputType);
  const std::string default_mask(plaindoc::kWebPageMask);

  // The py::arg entries pair with the C++ parameters by position, so both lists must be kept in
  // the same order. Those after py::kw_only() cannot be passed by position, so adding a choice
  // among them does not shift the arguments of existing callers.
  m.def("convert", &Convert, py::arg("html"), py::arg("line_length") = default_length,
        py::arg("utf8") = false, py::kw_only(), py::arg("main_content") = false,
        py::arg("marks") = true, py::arg("wrap") = true, py::arg("links") = "inline",
        R"(Converts an HTML document into plain text.

In the 8-bit mode (the default) html is bytes (or any bytes-like object) and the
result is bytes: the same bytes that plaindoc-convert writes. With utf8=True html
is a str (taken as already decoded) or bytes (decoded by their byte-order mark,
declared charset, else as UTF-8 or Windows-1252), and the result is a str.
Every output line is at most line_length (32..250) long and ends with CR LF.

The UTF-8 mode's choices, keywords only: main_content=True writes the page's main
content alone, without its menus, headers, footers, sidebars, comments and
forms; marks=False writes bare text, without emphasis marks or heading
decorations; wrap=False writes each paragraph on one line and tables at their
natural width; links is "inline" (a link's target in brackets after its label),
"end" (a number after the label, the numbered targets at the end) or "none"
(labels only). ValueError for another links, or for a choice with utf8=False.

Raises TypeError for html or line_length of another type, or a str in the 8-bit
mode; ValueError for a line length out of range or an input longer than the
mode's bound: LARGEST_INPUT bytes in the 8-bit mode, LARGEST_UTF8_INPUT with
utf8=True (a str counts its UTF-8 bytes). The input is read where it lies; the
interpreter lock is released while converting.

The result is held whole in memory. In the 8-bit mode it can be far longer than
html, where lists nest deeply (each level is indented further, past the line):
up to about 13,000 times its size, 5.3 GB from 400 KB. MemoryError when it does
not fit. python3 -m plaindoc writes its files as their lines are made.)");

  m.def("convert_bytes", &ConvertBytes, py::arg("html"), py::arg("line_length") = default_length,
        py::arg("utf8") = false, py::kw_only(), py::arg("main_content") = false,
        py::arg("marks") = true, py::arg("wrap") = true, py::arg("links") = "inline",
        "As convert, but the result is always the output's bytes, as written to a file.");

  m.def("convert_file", &ConvertFile, py::arg("path"), py::arg("line_length") = default_length,
        py::arg("utf8") = false, py::kw_only(), py::arg("main_content") = false,
        py::arg("marks") = true, py::arg("wrap") = true, py::arg("links") = "inline",
        R"(Converts the HTML file at path as convert() converts its bytes.

Returns bytes, or a str with utf8=True. Raises TypeError for a path that is not
str, bytes or os.PathLike; OSError when the file cannot be read; ValueError when
it is longer than the mode's bound (LARGEST_INPUT, or LARGEST_UTF8_INPUT with
utf8=True), line_length is outside 32..250 or a choice is not one. The UTF-8
mode's choices are convert's.)");

  m.def("read_input", &ReadInput, py::arg("path"), py::arg("utf8") = false,
        "The bytes of the file at path; ValueError when it is longer than the mode's bound.");

  m.def(
      "too_large_message",
      [](bool utf8) {
        return plaindoc::TooLargeMessage(utf8 ? plaindoc::TextMode::kUtf8
                                              : plaindoc::TextMode::kEightBit);
      },
      py::arg("utf8") = false,
      "The message of plaindoc-convert for a file larger than the mode's bound (lines "
      "joined by CR LF).");

  m.def("list_inputs", &ListInputs, py::arg("files"), py::arg("recursive") = false,
        py::arg("mask") = default_mask, py::arg("output_type") = default_type,
        py::arg("to_stdout") = false,
        R"(The inputs of a run of plaindoc-convert FILE..., as ([(path, message)], in_order).

Each folder among files stands, with recursive, for the files below it whose
names match mask (";"-separated wildcards, letter case ignored), in the window's
order of names folder by folder; hidden files and folders are skipped and links
to folders not followed. message is None for a file to convert, else what
plaindoc-convert reports in its place: a folder without recursive, a folder that
cannot be read, an output that another input claims (the later of two inputs
with one output, an output that is another input). in_order tells whether the
inputs must be converted one after the other (standard input or output).)");

  // `stdout` is a bare descriptor: text that Python still buffers for sys.stdout is not flushed
  // here and can come out after the converted output.
  m.def(
      "convert_input", &ConvertInput, py::arg("path"), py::arg("line_length") = default_length,
      py::arg("utf8") = false, py::arg("output_type") = default_type,
      py::arg("mask") = default_mask, py::arg("to_stdout") = false, py::arg("stdout") = 1,
      py::kw_only(), py::arg("main_content") = false, py::arg("marks") = true,
      py::arg("wrap") = true, py::arg("links") = "inline",
      R"(Converts one input of list_inputs as plaindoc-convert does, as (bytes converted, message).

The output goes into the file next to the input (output_path), written safely:
beside its place and put there only once complete, never through a symbolic
link, over an input or over a web page (an existing file whose name matches
mask); an old file stays whole on any failure. "-" and every input with
to_stdout go to the descriptor stdout instead. message is None when the file was
converted, else plaindoc-convert's message for it (e.g. "Cannot create file
x.txt: No space left on device."). The interpreter lock is released meanwhile.
The UTF-8 mode's choices are convert's.)");

  m.def("file_sizes", &FileSizes, py::arg("paths"),
        "The sizes in bytes of the files at paths, 0 for one that cannot be looked at.");

  m.def("output_path", &OutputPathOf, py::arg("path"), py::arg("output_type") = default_type,
        "The output file of path: the part of its name after the last \".\" replaced by "
        "output_type.");

  m.def("line_length_argument", &LineLengthArgument, py::arg("text"),
        "The line length that a command line's text stands for, as plaindoc-convert reads "
        "-w: a sign and digits brought into 32..250. ValueError for any other text.");

  m.def(
      "output_type_fault", [](const std::string& text) { return plaindoc::OutputTypeFault(text); },
      py::arg("text"), "What is wrong with an output type, as plaindoc-convert says it, or None.");

  m.def(
      "end_writes_on_signals",
      [] {
        // SIGINT is left out, so Ctrl-C keeps the handling that Python gave it until
        // end_interrupted is called. With 128 plus the signal's number, SIGHUP ends the process
        // with 129, SIGQUIT with 131 and SIGTERM with 143.
        plaindoc::EndWritesOnSignals({SIGTERM, SIGHUP, SIGQUIT});
      },
      R"(Makes SIGTERM, SIGHUP and SIGQUIT end the process as they end plaindoc-convert.

The hidden files of the writes in progress in this process are removed first, and
the process ends at once with status 128 + the signal's number.)");

  m.def(
      "end_interrupted",
      [] {
        // The handler has to be in place before the signal is raised: Python's own SIGINT handler
        // only sets a flag and returns, so the process would go on. SIGINT is 2, hence the status
        // 130.
        plaindoc::EndWritesOnSignals({SIGINT});
        std::raise(SIGINT);
      },
      "Ends the process as Ctrl-C ends plaindoc-convert: the hidden files of the writes in "
      "progress removed, status 130. Never returns.");
}
