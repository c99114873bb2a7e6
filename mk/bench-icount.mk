# ---- Instruction counts of the hot paths (make bench-icount) -----------------
# A release tree of its own; the hot paths and a host workload counted under
# valgrind's callgrind in one run, printed as one table. Fails when a target
# is missed. Instruction counts do not move with the machine's load, so this
# is the performance gate; make bench keeps the time figures.
.PHONY: bench-icount

ICOUNT_DIR ?= build-icount

bench-icount:
	@./scripts/install-deps base icount
	@cmake -S . -B $(ICOUNT_DIR) -DCMAKE_BUILD_TYPE=Release -DUSERLOG_BENCH_ICOUNT=ON >/dev/null
	@cmake --build $(ICOUNT_DIR) --target userlog-icount-hotpaths userlog-icount-workload userlog-icount-input \
		userlog-icount-clock TRVUserActionLog -j $(JOBS) >$(ICOUNT_DIR)/build.log 2>&1 \
		|| { cat $(ICOUNT_DIR)/build.log; exit 1; }
	@python3 bench/icount/icount.py $(ICOUNT_DIR) examples/settings.json
