/* bench_least_job FAREA LIST INDEX BATCH: what the system must do for a one-area run and no
   more, the floor a start-up cannot go below. Reads the first record, stats the list and index
   files, turns both times into local ones, writes a one-line batch file beside BATCH and puts it
   in BATCH's place (as the tool replaces its batch file), and prints a screen's worth of text in
   one write. */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

enum { kRecordLength = 1280, kScreenLength = 2000 };

static const char kLine[] = "@ECHO one line\r\n";

int main(int argc, char** argv) {
  if (argc != 5) {
    fputs("usage: bench_least_job FAREA LIST INDEX BATCH\n", stderr);
    return 2;
  }
  char record[kRecordLength];
  const int area_file = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (area_file < 0 || read(area_file, record, sizeof record) != (ssize_t)sizeof record) return 1;
  close(area_file);
  struct stat list;
  struct stat index;
  if (stat(argv[2], &list) != 0 || stat(argv[3], &index) != 0) return 1;
  struct tm local;
  if (localtime_r(&list.st_mtime, &local) == NULL) return 1;
  if (localtime_r(&index.st_mtime, &local) == NULL) return 1;
  char replacement[4096];
  if (snprintf(replacement, sizeof replacement, "%s.least", argv[4]) >= (int)sizeof replacement) {
    return 1;
  }
  const int batch = open(replacement, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (batch < 0) return 1;
  const ssize_t line_length = (ssize_t)(sizeof kLine - 1);
  if (write(batch, kLine, (size_t)line_length) != line_length) return 1;
  if (close(batch) != 0 || rename(replacement, argv[4]) != 0) return 1;
  char screen[kScreenLength];
  memset(screen, ' ', sizeof screen);
  return write(STDOUT_FILENO, screen, sizeof screen) == (ssize_t)sizeof screen ? 0 : 1;
}
