// The extension module plaindoc._plaindoc: the engine's conversion in memory for
// Python, as the library does it, and the files of a tree converted as
// plaindoc-convert converts them (its folder walk, output names, conversion and safe
// writer), with the interpreter lock released while the engine runs so that threads
// convert in parallel. It links the engine once, with the conversion of files.
#include <Python.h>
#include <pybind11/pybind11.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <string>
#include <string_view>

#include "batch/errors.h"
#include "batch/file_conversion.h"
#include "batch/fixed_line_length_host.h"
#include "batch/folder_walk.h"
#include "batch/messages.h"
#include "batch/output_path.h"
#include "engine/engine.h"
#include "plaindoc/limits.h"

namespace py = pybind11;

namespace {

// A bytes-like object's bytes, or a str's UTF-8 bytes, held for as long as this lives.
class InputBytes {
 public:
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
    if (PyObject_GetBuffer(html.ptr(), &view_, PyBUF_SIMPLE) != 0) throw py::error_already_set();
    has_view_ = true;
    bytes_ =
        std::string_view(static_cast<const char*>(view_.buf), static_cast<std::size_t>(view_.len));
  }
  ~InputBytes() {
    if (has_view_) PyBuffer_Release(&view_);
  }
  InputBytes(const InputBytes&) = delete;
  InputBytes& operator=(const InputBytes&) = delete;

  std::string_view bytes() const { return bytes_; }
  bool is_text() const { return is_text_; }

 private:
  Py_buffer view_{};
  bool has_view_ = false;
  bool is_text_ = false;
  std::string_view bytes_;
};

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
  if (!utf8 && (main_content || !marks || !wrap || links != "inline")) {
    throw py::value_error(
        "main_content, marks, wrap and links are choices of the UTF-8 mode: pass utf8=True");
  }
  return choices;
}

bool SameChoices(const plaindoc::TextChoices& a, const plaindoc::TextChoices& b) {
  return a.main_content == b.main_content && a.marks == b.marks && a.wrap == b.wrap &&
         a.links == b.links;
}

// One engine per thread, kept while the line length and options stay the same, so
// that threads never share one and its storage serves the next call.
class ThreadEngine {
 public:
  plaindoc::Engine& For(int line_length, const plaindoc::EngineOptions& options) {
    if (!engine_ || host_->LineLength() != line_length || options_.mode != options.mode ||
        options_.input_is_utf8 != options.input_is_utf8 ||
        !SameChoices(options_.text, options.text)) {
      engine_.reset();
      host_ = std::make_unique<plaindoc::FixedLineLengthHost>(line_length);
      engine_ = std::make_unique<plaindoc::Engine>(*host_, options);
      options_ = options;
    }
    return *engine_;
  }

 private:
  std::unique_ptr<plaindoc::FixedLineLengthHost> host_;
  std::unique_ptr<plaindoc::Engine> engine_;
  plaindoc::EngineOptions options_;
};

void CheckLineLength(int line_length) {
  if (line_length < plaindoc::kMinLineLength || line_length > plaindoc::kMaxLineLength) {
    throw py::value_error("line_length must be within " + std::to_string(plaindoc::kMinLineLength) +
                          ".." + std::to_string(plaindoc::kMaxLineLength) + ", not " +
                          std::to_string(line_length));
  }
}

// The output bytes of `html`, converted in place without the interpreter lock.
py::bytes ConvertToBytes(const InputBytes& input, int line_length, bool utf8,
                         const plaindoc::TextChoices& choices) {
  CheckLineLength(line_length);
  const plaindoc::EngineOptions options{
      .mode = utf8 ? plaindoc::TextMode::kUtf8 : plaindoc::TextMode::kEightBit,
      .input_is_utf8 = utf8 && input.is_text(),
      .text = choices};
  thread_local ThreadEngine engines;
  std::string_view output;
  bool converted = false;
  std::int32_t largest = 0;
  {
    py::gil_scoped_release unlocked;
    plaindoc::Engine& engine = engines.For(line_length, options);
    converted = engine.Load(input.bytes()) && engine.Scan();
    largest = engine.LargestInput();
    if (converted) output = engine.Lines().Bytes();
  }
  if (!converted) throw py::value_error(plaindoc::InputTooLargeText(input.bytes().size(), largest));
  return py::bytes(output.data(), output.size());
}

py::object Convert(const py::object& html, int line_length, bool utf8, bool main_content,
                   bool marks, bool wrap, const std::string& links) {
  const plaindoc::TextChoices choices = ChoicesOf(utf8, main_content, marks, wrap, links);
  const InputBytes input(html, utf8);
  py::bytes output = ConvertToBytes(input, line_length, utf8, choices);
  if (!utf8) return output;
  // The UTF-8 mode's output is valid UTF-8; "replace" keeps a fault from losing it.
  char* data = nullptr;
  Py_ssize_t size = 0;
  PyBytes_AsStringAndSize(output.ptr(), &data, &size);
  return py::reinterpret_steal<py::object>(PyUnicode_DecodeUTF8(data, size, "replace"));
}

py::bytes ConvertBytes(const py::object& html, int line_length, bool utf8, bool main_content,
                       bool marks, bool wrap, const std::string& links) {
  const plaindoc::TextChoices choices = ChoicesOf(utf8, main_content, marks, wrap, links);
  const InputBytes input(html, utf8);
  return ConvertToBytes(input, line_length, utf8, choices);
}

// A path given as str, bytes or os.PathLike, as the system's bytes.
std::string PathBytes(const py::handle& path) {
  PyObject* bytes = nullptr;
  if (PyUnicode_FSConverter(path.ptr(), &bytes) == 0) throw py::error_already_set();
  const py::bytes held = py::reinterpret_steal<py::bytes>(bytes);
  return held;
}

py::str PathText(const std::string& bytes) {
  return py::reinterpret_steal<py::str>(
      PyUnicode_DecodeFSDefaultAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size())));
}

// The files below `folder` whose names match `mask`, with their sizes, and the
// folders that could not be read with their messages.
py::tuple WebPages(const py::object& folder, const std::string& mask) {
  std::vector<std::pair<std::string, std::int64_t>> files;
  std::vector<std::pair<std::string, std::string>> errors;
  const std::string root = PathBytes(folder);
  {
    py::gil_scoped_release unlocked;
    plaindoc::WalkFolder(
        root, mask,
        {.file =
             [&](const std::string& path) {
               struct stat st {};
               if (::stat(path.c_str(), &st) == 0) {
                 files.emplace_back(path, st.st_size);
               } else {
                 errors.emplace_back(path, plaindoc::IoErrorFromErrno(errno).what());
               }
             },
         .error = [&](const std::string& path,
                      const std::string& message) { errors.emplace_back(path, message); }});
  }
  py::list found;
  for (const auto& [path, size] : files) found.append(py::make_tuple(PathText(path), size));
  py::list failed;
  for (const auto& [path, message] : errors) failed.append(py::make_tuple(PathText(path), message));
  return py::make_tuple(found, failed);
}

py::str OutputPathOf(const py::object& path, const std::string& output_type) {
  const auto [dir, name] = plaindoc::SplitPath(PathBytes(path));
  return PathText(plaindoc::OutputPath(dir, name, output_type));
}

// Converts the file at `path` into the file `output` as plaindoc-convert does; the
// bytes converted, or -1 when the file is larger than the mode's bound. Raises OSError
// with plaindoc-convert's message.
std::int64_t ConvertToFile(const py::object& path, const py::object& output, int line_length,
                           bool utf8, bool main_content, bool marks, bool wrap,
                           const std::string& links) {
  CheckLineLength(line_length);
  const plaindoc::TextChoices choices = ChoicesOf(utf8, main_content, marks, wrap, links);
  const std::string input_bytes = PathBytes(path);
  const std::string output_bytes = PathBytes(output);
  std::string failure;
  std::int64_t size = -1;
  {
    py::gil_scoped_release unlocked;
    thread_local std::unique_ptr<plaindoc::FixedLineLengthHost> host;
    thread_local std::unique_ptr<plaindoc::FileConversion> conversion;
    thread_local plaindoc::TextChoices conversion_choices;
    if (!host || host->LineLength() != line_length || !SameChoices(conversion_choices, choices)) {
      conversion.reset();
      host = std::make_unique<plaindoc::FixedLineLengthHost>(line_length);
    }
    const plaindoc::TextMode mode =
        utf8 ? plaindoc::TextMode::kUtf8 : plaindoc::TextMode::kEightBit;
    if (!conversion) {
      conversion = std::make_unique<plaindoc::FileConversion>(
          *host, plaindoc::EngineOptions{.mode = mode, .text = choices});
      conversion_choices = choices;
    }
    conversion->SetMode(mode);
    try {
      if (conversion->Convert(input_bytes, output_bytes)) size = conversion->Size();
    } catch (const plaindoc::PlaindocError& e) {
      failure = e.Detailed();
    }
  }
  if (!failure.empty()) {
    PyErr_SetString(PyExc_OSError, failure.c_str());
    throw py::error_already_set();
  }
  return size;
}

}  // namespace

PYBIND11_MODULE(_plaindoc, m) {
  m.doc() = "Plaindoc's engine: HTML to plain text lines of a fixed maximum length.";
  m.attr("LARGEST_INPUT") = plaindoc::MaxFileSize;
  m.attr("LARGEST_UTF8_INPUT") = plaindoc::kLargestTextInput;
  m.attr("SHORTEST_LINE") = plaindoc::kMinLineLength;
  m.attr("LONGEST_LINE") = plaindoc::kMaxLineLength;
  m.attr("DEFAULT_LINE_LENGTH") = plaindoc::kDefaultLineLength;
  m.attr("DEFAULT_TYPE") = std::string(plaindoc::kDefaultOutputType);
  m.attr("__version__") = PLAINDOC_VERSION;

  m.def("convert", &Convert, py::arg("html"), py::arg("line_length") = plaindoc::kDefaultLineLength,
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

Raises TypeError for html of another type, or a str in the 8-bit mode; ValueError
for a line length out of range or an input longer than the mode's bound:
LARGEST_INPUT bytes in the 8-bit mode, LARGEST_UTF8_INPUT with utf8=True (a str
counts its UTF-8 bytes). The input is read where it lies; the interpreter lock is
released while converting.)");

  m.attr("WEB_PAGE_MASK") = std::string(plaindoc::kWebPageMask);

  m.def(
      "web_pages", &WebPages, py::arg("folder"),
      py::arg("mask") = std::string(plaindoc::kWebPageMask),
      R"(The files below folder that plaindoc-convert -r takes, as ([(path, size)], [(folder, message)]).

Names matching mask (";"-separated wildcards, letter case ignored) in the window's
order of names folder by folder, a subfolder's files in its place; hidden files
and folders skipped, links to folders not followed. The second list holds the
folders (or files) that could not be read, with plaindoc-convert's message.)");

  m.def("output_path", &OutputPathOf, py::arg("path"),
        py::arg("output_type") = std::string(plaindoc::kDefaultOutputType),
        "The output file of path: the part of its name after the last \".\" replaced by "
        "output_type.");

  m.def("convert_to_file", &ConvertToFile, py::arg("path"), py::arg("output"),
        py::arg("line_length") = plaindoc::kDefaultLineLength, py::arg("utf8") = false,
        py::kw_only(), py::arg("main_content") = false, py::arg("marks") = true,
        py::arg("wrap") = true, py::arg("links") = "inline",
        R"(Converts the HTML file at path into the file output, as plaindoc-convert does.

The output is written safely: beside its place and put there only once complete,
never through a symbolic link nor over the input; an old file stays whole on any
failure. Returns the bytes converted, or -1 when the file is larger than the
mode's bound, LARGEST_INPUT or with utf8=True LARGEST_UTF8_INPUT (nothing is
written). Raises OSError with plaindoc-convert's message
(e.g. "Cannot create file x.txt: No space left on device"). The UTF-8 mode's
choices are convert's.)");

  m.def(
      "too_large_message",
      [](bool utf8) {
        return plaindoc::TooLargeMessage(utf8 ? plaindoc::TextMode::kUtf8
                                              : plaindoc::TextMode::kEightBit);
      },
      py::arg("utf8") = false,
      "The message of plaindoc-convert for a file larger than the mode's bound (lines "
      "joined by CR LF).");

  m.def("convert_bytes", &ConvertBytes, py::arg("html"),
        py::arg("line_length") = plaindoc::kDefaultLineLength, py::arg("utf8") = false,
        py::kw_only(), py::arg("main_content") = false, py::arg("marks") = true,
        py::arg("wrap") = true, py::arg("links") = "inline",
        "As convert, but the result is always the output's bytes, as written to a file.");
}
