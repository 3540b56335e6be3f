// Defines one global integer, which starts out as zero.
int dummy;
