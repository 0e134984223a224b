#!/usr/bin/env bash
# The help viewer's and the batch box's load goals: writes hostile files into
# a temporary folder, loads each once into a box of the real size on an
# offscreen display, and prints for each the time until it is shown (wall and
# processor) and the longest the event loop waited meanwhile (the document is
# built on a thread of its own), the time until the rest is laid out and the
# longest wait meanwhile, and peak memory. Then how long closing the help box
# takes midway through the build of each 32 MB file, and the 5 MB manual,
# best of five.
#
#   scripts/bench-help.sh [BUILD_DIR]
#
# Goals: any help file up to the 32 MB read bound shown within 5 s, a 5 MB
# manual within 1 s, a 1 MB one-line batch file within 1 s.
set -euo pipefail
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
cmake --build "$build" --target bench_rtfload -j2 >/dev/null
bench="$build/tests/widgets/bench_rtfload"
export QT_QPA_PLATFORM=offscreen

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import random, sys
w = sys.argv[1]
mb = 1024 * 1024
words = ['clean', 'cache', 'the', 'cookies', 'folder', 'temporary', 'files', 'and', 'browser']
r = random.Random(1)
def text(n, sep=' '):
    out, size = [], 0
    while size < n:
        word = r.choice(words)
        out.append(word); size += len(word) + 1
    return sep.join(out)[:n]
files = {
    'help-fs3276.rtf': '{\\rtf1 \\fs3276 ' + 'word ' * 8000 + '}',
    # Taller than Qt's text layout can handle (about 8.4 million pixels).
    'help-tall-144pt.rtf': '{\\rtf1\\fs288 ' + 'a\\par ' * 60000 + '}',
    'help-spaceless-2mb.txt': 'x' * (2 * mb),
    'help-hex-1.4mb.rtf': '{\\rtf1 ' + "\\'e9" * (1400 * 1024 // 4) + '}',
    'help-par-32mb.rtf': '{\\rtf1 ' + '\\par' * (32 * mb // 4 - 4) + '}',
    'help-a-par-32mb.rtf': '{\\rtf1 ' + 'a\\par ' * (32 * mb // 6 - 4) + '}',
    'help-spaceless-32mb.txt': 'y' * (32 * mb),
    'help-one-paragraph-32mb.rtf': '{\\rtf1 ' + text(32 * mb - 10) + '}',
    'help-text-32mb.txt': '\n'.join(text(400) for _ in range(32 * mb // 401)),
    'batch-one-line-1mb.bat': text(mb),
    'batch-spaceless-1mb.bat': 'z' * mb,
}
for name, content in files.items():
    open(f'{w}/{name}', 'w').write(content)
PY

for file in "$work"/help-*; do
  printf '%-30s %s\n' "$(basename "$file")" "$("$bench" --shown help "$file" 2>/dev/null)"
done
for file in "$work"/batch-*; do
  printf '%-30s %s\n' "$(basename "$file")" "$("$bench" --shown batch "$file" 2>/dev/null)"
done
echo
echo "Closing the help box 300 ms into a build:"
for file in "$work"/help-*-32mb.*; do
  printf '%-30s %s\n' "$(basename "$file")" "$("$bench" --cancel "$file" 2>/dev/null)"
done
echo
echo "5 MB manual:"
"$bench" 2>/dev/null
