// bench_board: writes a benchmark board of N areas in one of the two path forms.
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
  std::fputs("usage: bench_board AREAS exact|capitals DIR\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  char* end = nullptr;
  const long areas = std::strtol(argv[1], &end, 10);
  if (*end != '\0' || areas < 0 || areas > kMostAreas) return Usage();
  const std::string_view form_name = argv[2];
  if (form_name != "exact" && form_name != "capitals") return Usage();
  const bench::PathForm form =
      form_name == "exact" ? bench::PathForm::kExact : bench::PathForm::kCapitals;
  try {
    bench::WriteBoard(bench::PlanBoard(static_cast<int32_t>(areas)), form, argv[3]);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench_board: %s\n", failure.what());
    return 1;
  }
  return 0;
}
