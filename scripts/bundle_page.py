#!/usr/bin/env python3
"""Joins the page's ES modules (platform/web/page/*.js) into one module, so that the browser
fetches one file instead of a cascade of imports: each module becomes a function run once,
in the order the browser would evaluate them, handing its exports to the modules that
import them. Handles the forms the page uses: `import { a, b as c } from './x.js';` and
`export function / async function / const NAME` (no `export let`: a copied binding would not
follow later assignments). Anything else fails the build. Usage: bundle_page.py MAIN OUT."""
import os
import re
import sys

IMPORT = re.compile(r"^import\s*\{([^}]*)\}\s*from\s*'\./([\w-]+)\.js';\s*$", re.M)
EXPORT_FUNCTION = re.compile(r'^export\s+((?:async\s+)?function\*?\s+([\w$]+))', re.M)
EXPORT_BINDING = re.compile(r'^export\s+(const\s+(.*))$', re.M)


def fail(why):
    sys.exit('bundle_page.py: ' + why)


def top_level_names(declaration):
    """The names a `const a = 1, b = 2;` line declares (commas inside brackets or strings aside)."""
    depth, quote, start = 0, None, 0
    text = declaration.rstrip().rstrip(';')
    parts, names = [], []
    for i, c in enumerate(text):
        if quote:
            if c == quote and text[i - 1] != '\\':
                quote = None
        elif c in '\'"`':
            quote = c
        elif c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
        elif c == ',' and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    parts.append(text[start:])
    for part in parts:
        m = re.match(r'\s*([\w$]+)\s*=', part)
        if not m:
            fail('cannot read the exported names of: ' + declaration)
        names.append(m.group(1))
    return names


def compact(text):
    """The text without its whole-line comments and indentation (a quarter less to send);
    as it is where a string could span lines (a template literal, a line continuation)."""
    lines = text.split('\n')
    if any(line.count('`') % 2 or line.endswith('\\') for line in lines):
        return text
    kept = [line.strip() for line in lines[1:] if line.strip() and not line.strip().startswith('//')]
    return '\n'.join(lines[:1] + kept)


def main():
    main_path, out_path = sys.argv[1], sys.argv[2]
    folder = os.path.dirname(os.path.abspath(main_path))
    order, seen, sources = [], set(), {}

    def visit(name, trail):
        if name in trail:
            fail('an import cycle: ' + ' -> '.join(trail + [name]))
        if name in seen:
            return
        with open(os.path.join(folder, name + '.js'), encoding='utf-8') as f:
            text = f.read()
        if 'import(' in text or 'import.meta' in text:
            fail(name + '.js: a dynamic import or import.meta, which this script cannot join')
        sources[name] = text
        for m in IMPORT.finditer(text):
            visit(m.group(2), trail + [name])
        seen.add(name)
        order.append(name)

    main_name = os.path.splitext(os.path.basename(main_path))[0]
    visit(main_name, [])
    out = ['// The page\'s modules joined into one (scripts/bundle_page.py); the sources are in page/.']
    exported = {}  # module -> the names it exports (each module comes after those it imports)
    for name in order:
        text = sources[name]
        exports = []

        def imported(m):
            names = []
            for item in m.group(1).split(','):
                item = item.strip()
                if not item:
                    continue
                a = re.fullmatch(r'([\w$]+)(?:\s+as\s+([\w$]+))?', item)
                if not a:
                    fail(f'{name}.js: cannot read the import of "{item}"')
                if a.group(1) not in exported[m.group(2)]:
                    fail(f'{name}.js imports "{a.group(1)}", which {m.group(2)}.js does not export as this script reads it')
                names.append(a.group(1) + (': ' + a.group(2) if a.group(2) else ''))
            return 'const { ' + ', '.join(names) + ' } = module_' + m.group(2).replace('-', '_') + ';'

        body = IMPORT.sub(imported, text)

        def function(m):
            exports.append(m.group(2))
            return m.group(1)

        def binding(m):
            exports.extend(top_level_names(m.group(2)))
            return m.group(1)

        body = EXPORT_FUNCTION.sub(function, body)
        body = EXPORT_BINDING.sub(binding, body)
        exported[name] = exports
        if re.search(r'^\s*(import|export)\b', body, re.M):
            fail(f'{name}.js: an import or export this script cannot join')
        ident = 'module_' + name.replace('-', '_')
        out.append(f'\n// ---- page/{name}.js\nconst {ident} = (() => {{\n{body.rstrip()}\n'
                   f'return {{ {", ".join(exports)} }};\n}})();')
    with open(out_path, 'w', encoding='utf-8') as f:
        f.write(compact('\n'.join(out)) + '\n')


if __name__ == '__main__':
    main()
