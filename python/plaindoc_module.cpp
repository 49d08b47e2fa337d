// The extension module plaindoc._plaindoc: the library's conversion for Python, with
// the interpreter lock released while the engine runs so that threads convert in
// parallel. Reads no files; the package's Python code does that.
#include <Python.h>
#include <pybind11/pybind11.h>

#include <memory>
#include <string>
#include <string_view>

#include "plaindoc/plaindoc.h"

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

bool SameOptions(const plaindoc::Options& a, const plaindoc::Options& b) {
  return a.line_length == b.line_length && a.mode == b.mode && a.input_is_utf8 == b.input_is_utf8 &&
         a.largest_input == b.largest_input;
}

// One converter per thread, kept while the options stay the same, so that a call
// allocates no engine buffer and threads never share one.
plaindoc::TextConverter& ConverterFor(const plaindoc::Options& options) {
  thread_local std::unique_ptr<plaindoc::TextConverter> converter;
  if (!converter || !SameOptions(converter->options(), options)) {
    converter = std::make_unique<plaindoc::TextConverter>(options);
  }
  return *converter;
}

// The output bytes of `html`, converted without the interpreter lock.
py::bytes ConvertToBytes(const InputBytes& input, int line_length, bool utf8) {
  if (line_length < plaindoc::kMinLineLength || line_length > plaindoc::kMaxLineLength) {
    throw py::value_error("line_length must be within " + std::to_string(plaindoc::kMinLineLength) +
                          ".." + std::to_string(plaindoc::kMaxLineLength) + ", not " +
                          std::to_string(line_length));
  }
  plaindoc::Options options;
  options.line_length = line_length;
  options.mode = utf8 ? plaindoc::Mode::kUtf8 : plaindoc::Mode::kEightBit;
  options.input_is_utf8 = utf8 && input.is_text();
  std::string_view output;
  {
    py::gil_scoped_release unlocked;
    output = ConverterFor(options).ConvertView(input.bytes());
  }
  return py::bytes(output.data(), output.size());
}

py::object Convert(const py::object& html, int line_length, bool utf8) {
  const InputBytes input(html, utf8);
  py::bytes output = ConvertToBytes(input, line_length, utf8);
  if (!utf8) return output;
  // The UTF-8 mode's output is valid UTF-8; "replace" keeps a fault from losing it.
  char* data = nullptr;
  Py_ssize_t size = 0;
  PyBytes_AsStringAndSize(output.ptr(), &data, &size);
  return py::reinterpret_steal<py::object>(PyUnicode_DecodeUTF8(data, size, "replace"));
}

py::bytes ConvertBytes(const py::object& html, int line_length, bool utf8) {
  const InputBytes input(html, utf8);
  return ConvertToBytes(input, line_length, utf8);
}

}  // namespace

PYBIND11_MODULE(_plaindoc, m) {
  m.doc() = "Plaindoc's engine: HTML to plain text lines of a fixed maximum length.";
  m.attr("LARGEST_INPUT") = plaindoc::MaxFileSize;
  m.attr("SHORTEST_LINE") = plaindoc::kMinLineLength;
  m.attr("LONGEST_LINE") = plaindoc::kMaxLineLength;
  m.attr("__version__") = plaindoc::Version();

  py::register_exception_translator([](std::exception_ptr error) {
    try {
      if (error) std::rethrow_exception(error);
    } catch (const plaindoc::InputTooLarge& e) {
      PyErr_SetString(PyExc_ValueError, e.what());
    }
  });

  m.def("convert", &Convert, py::arg("html"), py::arg("line_length") = 79, py::arg("utf8") = false,
        R"(Converts an HTML document into plain text.

In the 8-bit mode (the default) html is bytes (or any bytes-like object) and the
result is bytes: the same bytes that plaindoc-convert writes. With utf8=True html
is a str (taken as already decoded) or bytes (decoded by their byte-order mark,
declared charset, else as UTF-8 or Windows-1252), and the result is a str.
Every output line is at most line_length (32..250) long and ends with CR LF.

Raises TypeError for html of another type, or a str in the 8-bit mode; ValueError
for a line length out of range or an input longer than LARGEST_INPUT bytes (a
str counts its UTF-8 bytes). The interpreter lock is released while converting.)");

  m.def("convert_bytes", &ConvertBytes, py::arg("html"), py::arg("line_length") = 79,
        py::arg("utf8") = false,
        "As convert, but the result is always the output's bytes, as written to a file.");
}
