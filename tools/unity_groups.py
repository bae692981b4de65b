#!/usr/bin/env python3
"""Writes the unity batches of the build (the file named as the argument; CMake runs it at every
configure, into the build folder): the sources of each library and test folder in batches that are
compiled together, so that no two sources of a batch define the same name of internal linkage
(anonymous namespaces, statics, namespace-scope constants). Sources left out of every batch are
compiled on their own. A configure runs it again when a source is added or removed; after a source
gained a name that another of its batch has (a redefinition in a unity file), configure again."""
import os, re, sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BATCH = 12


def area_of(rel):
    parts = rel.split('/')
    if parts[0] == 'src':
        return '/'.join(parts[:2])  # src/platform, src/core, src/platform_gui, src/ui, src/programs
    return '/'.join(parts[:-1])     # one test folder


def strip(text):
    text = re.sub(r'//[^\n]*', '', text)
    text = re.sub(r'/\*.*?\*/', lambda m: '\n' * m.group(0).count('\n'), text, flags=re.S)
    text = re.sub(r'R"(\w*)\((.*?)\)\1"', lambda m: '""' + '\n' * m.group(0).count('\n'), text, flags=re.S)
    text = re.sub(r'"(\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(\\.|[^'\\\n])*'", "''", text)
    return text


KEYWORDS = r'^(return|if|for|while|switch|case|default|public|private|protected|template|namespace|else|extern|friend|typedef)\b'
DECLS = [
    re.compile(r'^(?:struct|class|union|enum(?:\s+class)?)\s+(\w+)\b(?!\s*;)'),
    re.compile(r'^using\s+(\w+)\s*='),
    re.compile(r'^(?:static\s+|inline\s+|constexpr\s+|const\s+|thread_local\s+)*[\w:<>,\s\*&]+?[\s\*&](\w+)\s*(?:\(|=|\{|\[|;)'),
]


def internal_names(text):
    """Names of internal linkage declared at namespace scope; 'using namespace X' lines count as a
    name too, so that two sources opening different namespaces never share a batch."""
    names = set()
    stack = []  # 'anon', 'ns' or 'block'
    for line in text.split('\n'):
        s = re.sub(r'^template\s*<[^>]*>\s*', '', line.strip())
        at_ns_scope = all(k != 'block' for k in stack)
        if at_ns_scope and s and not s.startswith('#') and not re.match(KEYWORDS, s):
            internal = 'anon' in stack or re.match(r'^(static|const|constexpr)\b', s)
            if internal:
                for d in DECLS:
                    m = d.match(s)
                    if m and m.group(1) != 'operator':
                        names.add(m.group(1))
                        break
        for m in re.finditer(r'namespace\s*\{|namespace\s+[\w:]+\s*\{|\{|\}', line):
            t = m.group(0)
            if t == '}':
                if stack: stack.pop()
            elif t == '{':
                stack.append('block')
            else:
                stack.append('anon' if re.match(r'namespace\s*\{', t) else 'ns')
    return names


def leaks_anonymous_fixture(text):
    """True when a test of a fixture from an anonymous namespace stands outside it: in a batch, where
    the source is no longer the main file, that gives a -Wsubobject-linkage warning."""
    fixtures, tests = set(), []
    stack = []
    for line in text.split('\n'):
        s = line.strip()
        in_anon = 'anon' in stack
        m = re.match(r'^(?:class|struct)\s+(\w+)\b[^;]*$', s)
        if m and in_anon and all(k != 'block' for k in stack):
            fixtures.add(m.group(1))
        m = re.match(r'^(?:TEST_F|TEST_P|TYPED_TEST)\s*\(\s*(\w+)', s)
        if m and not in_anon:
            tests.append(m.group(1))
        for m in re.finditer(r'namespace\s*\{|namespace\s+[\w:]+\s*\{|\{|\}', line):
            t = m.group(0)
            if t == '}':
                if stack: stack.pop()
            elif t == '{':
                stack.append('block')
            else:
                stack.append('anon' if re.match(r'namespace\s*\{', t) else 'ns')
    return any(t in fixtures for t in tests)


def main():
    if len(sys.argv) != 2:
        print('usage: unity_groups.py OUTPUT.cmake', file=sys.stderr)
        return 2
    out = sys.argv[1]
    areas = defaultdict(list)
    for base in ('src', 'tests'):
        for dirpath, dirs, files in os.walk(os.path.join(ROOT, base)):
            dirs.sort()
            if 'fuzz' in dirpath.split(os.sep):
                continue
            for f in sorted(files):
                if f.endswith('.cpp'):
                    rel = os.path.relpath(os.path.join(dirpath, f), ROOT).replace(os.sep, '/')
                    text = strip(open(os.path.join(ROOT, rel), encoding='utf-8', errors='replace').read())
                    if leaks_anonymous_fixture(text):
                        print(f'{rel}: a test stands outside the anonymous namespace of its fixture; compiled alone')
                        continue
                    areas[area_of(rel)].append((rel, internal_names(text)))
    lines = ['# Written by tools/unity_groups.py at configure time: the unity batches of each library and test folder.',
             '# Sources of one batch define no name of internal linkage twice.', '']
    for area in sorted(areas):
        batches = []  # [files, names]
        for rel, names in areas[area]:
            for b in batches:
                if len(b[0]) < BATCH and not (b[1] & names):
                    b[0].append(rel); b[1] |= names
                    break
            else:
                batches.append([[rel], set(names)])
        tag = re.sub(r'\W', '_', area)
        for i, (files, _) in enumerate(batches):
            if len(files) < 2:
                continue
            lines.append(f'kvr_unity_group({tag}_{i}')
            lines += [f'    {f}' for f in files]
            lines.append(')')
    text = '\n'.join(lines) + '\n'
    # Written only when it changes, so that nothing depends on a new file time.
    if not os.path.exists(out) or open(out).read() != text:
        open(out, 'w').write(text)
    print(f'wrote {out}')
    return 0


sys.exit(main())
