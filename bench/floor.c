/* The floor that plaindoc-convert is measured against: for each file, one read
 * into a fixed buffer, one pass over its bytes that makes the output (a byte class
 * test and a copy), one write of an output file named like Plaindoc's. Nothing is
 * converted; it only costs what any converter must cost. */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kMax = 409600 };
static char in[kMax];
static char out[2 * kMax];

int main(int argc, char** argv) {
  char path[4096];
  for (int i = 1; i < argc; ++i) {
    int fd = open(argv[i], O_RDONLY);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_size > kMax) {
      close(fd);
      continue;
    }
    ssize_t n = read(fd, in, (size_t)st.st_size);
    close(fd);
    if (n < 0) continue;
    size_t o = 0;
    for (ssize_t k = 0; k < n; ++k) {
      char c = in[k];
      if (c == '\n') out[o++] = '\r';
      out[o++] = c;
    }
    const char* dot = strrchr(argv[i], '.');
    size_t stem = dot ? (size_t)(dot - argv[i]) : strlen(argv[i]);
    if (stem + 5 >= sizeof path) continue;
    memcpy(path, argv[i], stem);
    memcpy(path + stem, ".txt", 5);
    fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) continue;
    if (write(fd, out, o) < 0) perror(path);
    close(fd);
  }
  return 0;
}
