# Thin wrappers over CMake and CTest.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: play test bench deps clean

deps:
	@scripts/install-deps

play: deps
	@cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRO_TESTS=OFF >/dev/null
	@cmake --build build/play --target tavro-moto -j $(JOBS)
	@build/play/tavro-moto $(ARGS)

test: deps
	@cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRO_SANITIZE=ON -DTAVRO_WERROR=$(if $(CI),ON,OFF) >/dev/null
	@cmake --build build/test -j $(JOBS)
	@cd build/test && ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRO_TESTS=OFF -DTAVRO_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench_*; do echo "== $$b"; \
	  if [ "$$(basename $$b)" = bench_render ] && [ -z "$$DISPLAY" ]; then \
	    xvfb-run -a -s "-screen 0 1280x720x24" $$b; else $$b; fi; done

clean:
	rm -rf build
