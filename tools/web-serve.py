"""tools/web-serve.py FOLDER PORT: serves FOLDER on 127.0.0.1:PORT and says
the gallery's address once the port is bound; a port that cannot be bound is
said in one line, with exit code 1. Ctrl+C stops it."""
import functools
import http.server
import sys


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as e:
        print(f"./run --web: cannot serve on 127.0.0.1:{port}: {e.strerror or e}", file=sys.stderr)
        return 1
    print(f"The gallery: http://127.0.0.1:{port}/ (Ctrl+C stops the server)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
