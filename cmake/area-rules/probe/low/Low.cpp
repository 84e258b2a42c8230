int ProbeLow() { return 1; }
