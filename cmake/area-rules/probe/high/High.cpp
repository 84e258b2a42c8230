int ProbeHigh() { return 2; }
