#!/usr/bin/env python3
"""Compares every source listing of a site with its source.

    listing_check.py [-v] [-tab=N] SITE INPUT...

A listing page shows its source as written: the text a browser shows of
its pre element (an HTML parser's text, character references read, the line
feed after the start tag dropped, and the line feed the page writes after
the source left out) must equal the source read as the program reads it:
UTF-16 or UTF-32 by its byte-order mark, else UTF-8 when it is valid, else
Windows-1252; a leading byte-order mark dropped, every kind of line end a
line feed, tabs laid out as blanks to the next multiple of N (default 4).
A page is matched with the sources of its title's name below the inputs.
Prints the listings counted, those equal to a source, and those equal to
none (each named with -v, with its first differing line); exits 1 when any
differ.
"""
import codecs
import html.parser
import os
import sys

UNUSED_1252 = {0x81, 0x8D, 0x8F, 0x90, 0x9D}


def decoded(data):
    for mark, codec in ((codecs.BOM_UTF32_LE, 'utf-32-le'), (codecs.BOM_UTF32_BE, 'utf-32-be'),
                        (codecs.BOM_UTF16_LE, 'utf-16-le'), (codecs.BOM_UTF16_BE, 'utf-16-be')):
        if data.startswith(mark):
            return data[len(mark):].decode(codec, errors='replace')
    if data.startswith(codecs.BOM_UTF8):
        data = data[3:]
    try:
        return data.decode('utf-8')
    except UnicodeDecodeError:
        return ''.join(chr(b) if b in UNUSED_1252 else bytes([b]).decode('cp1252') for b in data)


def as_listed(text, tab):
    text = text.replace('\r\n', '\n').replace('\r', '\n')
    out, column = [], 0
    for c in text:
        if c == '\t':
            blanks = tab - column % tab
            out.append(' ' * blanks)
            column += blanks
        else:
            out.append(c)
            column = 0 if c == '\n' else column + 1
    return ''.join(out)


class ListingPage(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.title, self.pre, self.in_title, self.depth, self.fresh = '', [], False, 0, False

    def handle_starttag(self, tag, attrs):
        self.fresh = False
        if tag == 'title':
            self.in_title = True
        elif tag == 'pre':
            self.depth += 1
            self.fresh = True

    def handle_endtag(self, tag):
        self.fresh = False
        if tag == 'title':
            self.in_title = False
        elif tag == 'pre':
            self.depth = max(0, self.depth - 1)

    def handle_data(self, data):
        if self.in_title:
            self.title += data
        elif self.depth:
            if self.fresh and data.startswith('\n'):
                data = data[1:]
            self.pre.append(data)
        self.fresh = False


def main(argv):
    verbose = '-v' in argv
    tab = 4
    args = []
    for a in argv:
        if a.startswith('-tab='):
            tab = int(a[5:])
        elif a != '-v':
            args.append(a)
    if len(args) < 2:
        print(__doc__)
        return 2
    site, inputs = args[0], args[1:]
    sources = {}
    for root in inputs:
        if os.path.isfile(root):
            sources.setdefault(os.path.basename(root), []).append(root)
            continue
        for folder, _, files in os.walk(root):
            for name in files:
                sources.setdefault(name, []).append(os.path.join(folder, name))
    counted = equal = 0
    differing = []
    for folder, _, files in os.walk(site):
        for name in files:
            if not name.endswith('.html'):
                continue
            path = os.path.join(folder, name)
            with open(path, 'rb') as f:
                raw = f.read()
            page = ListingPage()
            page.feed(raw.decode('utf-8', errors='replace'))
            page.close()
            title = page.title.strip()
            if title not in sources or not page.pre:
                continue
            counted += 1
            shown = ''.join(page.pre)
            if shown.endswith('\n'):
                shown = shown[:-1]
            texts = []
            for source in sources[title]:
                with open(source, 'rb') as f:
                    texts.append(as_listed(decoded(f.read()), tab))
            if shown in texts:
                equal += 1
                continue
            differing.append(os.path.relpath(path, site))
            if verbose:
                want, got = texts[0].split('\n'), shown.split('\n')
                line = next((i for i, (a, b) in enumerate(zip(want, got)) if a != b), min(len(want), len(got)))
                print('%s: line %d: %r shown, %r in %s' % (
                    os.path.relpath(path, site), line + 1, got[line] if line < len(got) else None,
                    want[line] if line < len(want) else None, sources[title][0]))
    print('listings: %d, as written: %d, differing: %d' % (counted, equal, len(differing)))
    return 1 if differing else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
