/* bench_nothing: a dynamically linked C program that does nothing, the start-up floor. */
int main(void) {
  return 0;
}
