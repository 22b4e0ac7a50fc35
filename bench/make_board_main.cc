// bench_board: writes a benchmark board of N areas in one of the two path forms, over 8
// directories or as many as --directories says.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "bench/board_plan.h"
#include "bench/board_writer.h"

namespace {

constexpr int32_t kMostAreas = 1000000;

int Usage() {
  std::fputs("usage: bench_board AREAS exact|capitals DIR [--directories COUNT]\n", stderr);
  return 2;
}

// The number in `text`, or -1 when it is none or outside 0 to `most`.
long Count(const char* text, long most) {
  char* end = nullptr;
  const long count = std::strtol(text, &end, 10);
  return *end != '\0' || end == text || count < 0 || count > most ? -1 : count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 6 && std::string_view(argv[4]) == "--directories")) return Usage();
  const long areas = Count(argv[1], kMostAreas);
  const long directories =
      argc == 6 ? Count(argv[5], bench::kMostAreaDirectories) : bench::kAreaDirectories;
  if (areas < 0 || directories < 1) return Usage();
  const std::string_view form_name = argv[2];
  if (form_name != "exact" && form_name != "capitals") return Usage();
  const bench::PathForm form =
      form_name == "exact" ? bench::PathForm::kExact : bench::PathForm::kCapitals;
  try {
    bench::WriteBoard(
        bench::PlanBoard(static_cast<int32_t>(areas), static_cast<int32_t>(directories)), form,
        argv[3]);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench_board: %s\n", failure.what());
    return 1;
  }
  return 0;
}
