#!/usr/bin/env bash
# Sets up and starts Velmora: packages, a Release build, install into dist/ (or $VELMORA_HOME),
# the two databases created only when missing, then the program.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
home=${VELMORA_HOME:-$PWD/dist}
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF
cmake --build build-release -j "$(nproc)"
cmake --install build-release --prefix "$home" >/dev/null
for db in Velmora.mdb PostCode.MDB; do
  if [ ! -e "$home/$db" ]; then
    if [ "$db" = Velmora.mdb ] && [ -z "${VELMORA_ADMIN_PASSWORD:-}" ]; then
      echo "First user: admin, password: admin (set VELMORA_ADMIN_PASSWORD to choose another; change it in the program)."
    fi
    "$home/mkdb" --data data --out "$home" --only "$db"
  fi
done
[ -n "${VELMORA_NO_START:-}" ] && exit 0
exec "$home/Velmora" "$@"
