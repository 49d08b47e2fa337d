// Converts standard input at the line length of its argument into standard output,
// and tells the limit when the input is refused.
#include <plaindoc/plaindoc.h>

#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  const std::string html(std::istreambuf_iterator<char>(std::cin), {});
  plaindoc::Options options;
  if (argc > 1) options.line_length = std::stoi(argv[1]);
  try {
    std::cout << plaindoc::Convert(html, options);
  } catch (const plaindoc::InputTooLarge& e) {
    std::cerr << e.what() << " (limit " << e.limit() << ")\n";
    return 1;
  }
  return 0;
}
